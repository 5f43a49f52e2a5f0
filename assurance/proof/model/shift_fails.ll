; shl by an amount the caller chooses: 32 is poison
; expect: not proven: shift below
target datalayout = "e-m:e-p270:32:32-p271:32:32-p272:64:64-i64:64-f80:128-n8:16:32:64-S128"
target triple = "x86_64-pc-linux-gnu"

define i32 @test(i32 %x, i32 %y) {
entry:
  %r = shl i32 %x, %y
  ret i32 %r
}
