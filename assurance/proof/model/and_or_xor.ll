; and, or, xor
; expect: proven
; returns: ((x & y) | 0x0f0f) ^ y
target datalayout = "e-m:e-p270:32:32-p271:32:32-p272:64:64-i64:64-f80:128-n8:16:32:64-S128"
target triple = "x86_64-pc-linux-gnu"

define i32 @test(i32 %x, i32 %y) {
entry:
  %a = and i32 %x, %y
  %o = or i32 %a, 3855
  %r = xor i32 %o, %y
  ret i32 %r
}
