; shl, lshr and ashr by amounts below the width
; expect: proven
; obliges: shift below
; returns: (x << (y & 7)) ^ LShR(x, 31) ^ (x >> 28)
target datalayout = "e-m:e-p270:32:32-p271:32:32-p272:64:64-i64:64-f80:128-n8:16:32:64-S128"
target triple = "x86_64-pc-linux-gnu"

define i32 @test(i32 %x, i32 %y) {
entry:
  %s = and i32 %y, 7
  %a = shl i32 %x, %s
  %b = lshr i32 %x, 31
  %c = ashr i32 %x, 28
  %d = xor i32 %a, %b
  %r = xor i32 %d, %c
  ret i32 %r
}
