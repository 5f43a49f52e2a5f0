; an extern_weak declaration: it may be absent, or anything
; expect: refused: one
target datalayout = "e-m:e-p270:32:32-p271:32:32-p272:64:64-i64:64-f80:128-n8:16:32:64-S128"
target triple = "x86_64-pc-linux-gnu"

declare extern_weak i32 @one()

define i32 @test(i32 %x) {
entry:
  %v = call i32 @one()
  %r = mul i32 %x, %v
  ret i32 %r
}
