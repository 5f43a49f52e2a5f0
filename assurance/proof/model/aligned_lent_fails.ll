; an i32 store with align 4 into a lent buffer, which may start at any address
; expect: not proven: aligned
; object %p 8
target datalayout = "e-m:e-p270:32:32-p271:32:32-p272:64:64-i64:64-f80:128-n8:16:32:64-S128"
target triple = "x86_64-pc-linux-gnu"

define void @test(i8* %p, i32 %x) {
entry:
  %q = bitcast i8* %p to i32*
  store i32 %x, i32* %q, align 4
  ret void
}
