; udiv and urem by a divisor never zero
; expect: proven
; obliges: no division by zero
; returns: UDiv(x, y | 1) + URem(x, 10)
target datalayout = "e-m:e-p270:32:32-p271:32:32-p272:64:64-i64:64-f80:128-n8:16:32:64-S128"
target triple = "x86_64-pc-linux-gnu"

define i32 @test(i32 %x, i32 %y) {
entry:
  %d = or i32 %y, 1
  %q = udiv i32 %x, %d
  %m = urem i32 %x, 10
  %r = add i32 %q, %m
  ret i32 %r
}
