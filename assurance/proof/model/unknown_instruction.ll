; an instruction the reader does not model
; expect: refused: atomicrmw
target datalayout = "e-m:e-p270:32:32-p271:32:32-p272:64:64-i64:64-f80:128-n8:16:32:64-S128"
target triple = "x86_64-pc-linux-gnu"

define i32 @test(i32 %x) {
entry:
  %a = alloca i32, align 4
  store i32 0, i32* %a, align 4
  %old = atomicrmw add i32* %a, i32 %x seq_cst
  ret i32 %old
}
