; xor of an undef with itself is any value, not 0: each use of undef is its own
; expect: not proven: returns
; returns: 0
target datalayout = "e-m:e-p270:32:32-p271:32:32-p272:64:64-i64:64-f80:128-n8:16:32:64-S128"
target triple = "x86_64-pc-linux-gnu"

define i32 @test(i32 %x) {
entry:
  br label %next
next:
  %u = phi i32 [ undef, %entry ]
  %r = xor i32 %u, %u
  ret i32 %r
}
