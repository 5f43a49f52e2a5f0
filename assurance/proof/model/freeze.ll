; freeze of undef is one value, however often it is used
; expect: proven or refused: freeze
; returns: 0
target datalayout = "e-m:e-p270:32:32-p271:32:32-p272:64:64-i64:64-f80:128-n8:16:32:64-S128"
target triple = "x86_64-pc-linux-gnu"

define noundef i32 @test(i32 %x) {
entry:
  %f = freeze i32 undef
  %r = xor i32 %f, %f
  ret i32 %r
}
