; a call into an internal and a linkonce_odr definition is read through
; expect: proven
; returns: (x + 1) * 2
target datalayout = "e-m:e-p270:32:32-p271:32:32-p272:64:64-i64:64-f80:128-n8:16:32:64-S128"
target triple = "x86_64-pc-linux-gnu"

define internal i32 @next(i32 %v) {
entry:
  %r = add i32 %v, 1
  ret i32 %r
}

define linkonce_odr i32 @twice(i32 %v) {
entry:
  %r = shl i32 %v, 1
  ret i32 %r
}

define i32 @test(i32 %x) {
entry:
  %n = call i32 @next(i32 %x)
  %r = call i32 @twice(i32 %n)
  ret i32 %r
}
