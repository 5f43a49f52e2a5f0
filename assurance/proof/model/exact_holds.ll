; ashr exact of a value shifted up, udiv exact of a multiple
; expect: proven
; obliges: no exact
; returns: ((x << 2) >> 2) + UDiv((y & 0xff) * 6, 3)
target datalayout = "e-m:e-p270:32:32-p271:32:32-p272:64:64-i64:64-f80:128-n8:16:32:64-S128"
target triple = "x86_64-pc-linux-gnu"

define i32 @test(i32 %x, i32 %y) {
entry:
  %s = shl i32 %x, 2
  %a = ashr exact i32 %s, 2
  %b = and i32 %y, 255
  %m = mul i32 %b, 6
  %q = udiv exact i32 %m, 3
  %r = add i32 %a, %q
  ret i32 %r
}
