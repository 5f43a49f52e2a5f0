; a store and a load through null: obligations that fail, not a crash
; expect: not proven: not null
target datalayout = "e-m:e-p270:32:32-p271:32:32-p272:64:64-i64:64-f80:128-n8:16:32:64-S128"
target triple = "x86_64-pc-linux-gnu"

define i32 @test(i32 %x) {
entry:
  store i32 %x, i32* null, align 4
  %v = load i32, i32* null, align 4
  ret i32 %v
}
