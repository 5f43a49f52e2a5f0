; sdiv and srem round towards zero; a divisor of 1..15 neither zero nor -1
; expect: proven
; obliges: no INT_MIN / -1
; returns: x / ((y & 15) | 1) * 100 + SRem(x, -7)
target datalayout = "e-m:e-p270:32:32-p271:32:32-p272:64:64-i64:64-f80:128-n8:16:32:64-S128"
target triple = "x86_64-pc-linux-gnu"

define i32 @test(i32 %x, i32 %y) {
entry:
  %a = and i32 %y, 15
  %d = or i32 %a, 1
  %q = sdiv i32 %x, %d
  %h = mul i32 %q, 100
  %m = srem i32 %x, -7
  %r = add i32 %h, %m
  ret i32 %r
}
