; add nsw of -1 wraps below INT_MIN: the other half of a signed overflow
; expect: not proven: no nsw wrap
target datalayout = "e-m:e-p270:32:32-p271:32:32-p272:64:64-i64:64-f80:128-n8:16:32:64-S128"
target triple = "x86_64-pc-linux-gnu"

define i32 @test(i32 %x) {
entry:
  %r = add nsw i32 %x, -1
  ret i32 %r
}
