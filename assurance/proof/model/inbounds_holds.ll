; a gep inbounds may point one past the end, and back
; expect: proven
; object %p 9
; obliges: inbounds
; byte %p 8: x
target datalayout = "e-m:e-p270:32:32-p271:32:32-p272:64:64-i64:64-f80:128-n8:16:32:64-S128"
target triple = "x86_64-pc-linux-gnu"

define void @test(i8* %p, i8 %x) {
entry:
  %end = getelementptr inbounds i8, i8* %p, i64 9
  %last = getelementptr inbounds i8, i8* %end, i64 -1
  store i8 %x, i8* %last, align 1
  ret void
}
