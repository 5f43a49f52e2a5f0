; a pointer stored over the lent buffer's first digit: its bytes are no digits
; expect: not proven: returns with byte 0
; object %p 9
; byte %p 0: 48
target datalayout = "e-m:e-p270:32:32-p271:32:32-p272:64:64-i64:64-f80:128-n8:16:32:64-S128"
target triple = "x86_64-pc-linux-gnu"

define void @test(i8* %p) {
entry:
  store i8 48, i8* %p, align 1
  %slot = bitcast i8* %p to i8**
  store i8* %p, i8** %slot, align 1
  ret void
}
