; a store one byte past a lent buffer of 9, through a gep that is not inbounds
; expect: not proven: inside
; object %p 9
target datalayout = "e-m:e-p270:32:32-p271:32:32-p272:64:64-i64:64-f80:128-n8:16:32:64-S128"
target triple = "x86_64-pc-linux-gnu"

define void @test(i8* %p) {
entry:
  %q = getelementptr i8, i8* %p, i64 9
  store i8 0, i8* %q, align 1
  ret void
}
