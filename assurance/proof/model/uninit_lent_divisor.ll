; a byte of a lent buffer never written, used as a divisor
; expect: not proven: defined
; object %p 2
target datalayout = "e-m:e-p270:32:32-p271:32:32-p272:64:64-i64:64-f80:128-n8:16:32:64-S128"
target triple = "x86_64-pc-linux-gnu"

define i32 @test(i8* %p, i32 %x) {
entry:
  store i8 1, i8* %p, align 1
  %q = getelementptr inbounds i8, i8* %p, i64 1
  %b = load i8, i8* %q, align 1
  %d = zext i8 %b to i32
  %nz = or i32 %d, 1
  %r = udiv i32 %x, %nz
  ret i32 %r
}
