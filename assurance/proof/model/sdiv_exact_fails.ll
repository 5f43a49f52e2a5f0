; sdiv exact by 3 of a value not a multiple of 3
; expect: not proven: no exact
target datalayout = "e-m:e-p270:32:32-p271:32:32-p272:64:64-i64:64-f80:128-n8:16:32:64-S128"
target triple = "x86_64-pc-linux-gnu"

define i32 @test(i32 %x) {
entry:
  %r = sdiv exact i32 %x, 3
  ret i32 %r
}
