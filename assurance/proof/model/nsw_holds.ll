; add nsw and sub nsw of bytes cannot wrap
; expect: proven
; obliges: no nsw wrap
; returns: (x & 255) - (y & 255) + 7
target datalayout = "e-m:e-p270:32:32-p271:32:32-p272:64:64-i64:64-f80:128-n8:16:32:64-S128"
target triple = "x86_64-pc-linux-gnu"

define i32 @test(i32 %x, i32 %y) {
entry:
  %a = and i32 %x, 255
  %b = and i32 %y, 255
  %d = sub nsw i32 %a, %b
  %r = add nsw i32 %d, 7
  ret i32 %r
}
