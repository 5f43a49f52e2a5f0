; mul nuw of two 16-bit values fits in 32 bits
; expect: proven
; obliges: no nuw wrap
; returns: (x & 0xffff) * (y & 0xffff)
target datalayout = "e-m:e-p270:32:32-p271:32:32-p272:64:64-i64:64-f80:128-n8:16:32:64-S128"
target triple = "x86_64-pc-linux-gnu"

define i32 @test(i32 %x, i32 %y) {
entry:
  %a = and i32 %x, 65535
  %b = and i32 %y, 65535
  %r = mul nuw i32 %a, %b
  ret i32 %r
}
