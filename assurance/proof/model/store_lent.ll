; stores into a lent buffer of 9 at its last byte, at an index the caller picks below 9
; expect: proven
; object %p 9
; obliges: inside
; byte %p 8: 0
target datalayout = "e-m:e-p270:32:32-p271:32:32-p272:64:64-i64:64-f80:128-n8:16:32:64-S128"
target triple = "x86_64-pc-linux-gnu"

define void @test(i8* %p, i32 %k) {
entry:
  %last = getelementptr inbounds i8, i8* %p, i64 8
  %i = urem i32 %k, 8
  %w = zext i32 %i to i64
  %q = getelementptr inbounds i8, i8* %p, i64 %w
  store i8 49, i8* %q, align 1
  store i8 0, i8* %last, align 1
  ret void
}
