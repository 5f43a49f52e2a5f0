; mul in 64 bits
; expect: proven
; returns: x * y
target datalayout = "e-m:e-p270:32:32-p271:32:32-p272:64:64-i64:64-f80:128-n8:16:32:64-S128"
target triple = "x86_64-pc-linux-gnu"

define i64 @test(i64 %x, i64 %y) {
entry:
  %r = mul i64 %x, %y
  ret i64 %r
}
