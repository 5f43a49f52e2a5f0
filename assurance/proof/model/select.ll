; select picks the larger, signed; an i1 sign-extended
; expect: proven
; returns: If(x > y, x, y) + If(x == 0, BitVecVal(-1, 32), BitVecVal(0, 32))
target datalayout = "e-m:e-p270:32:32-p271:32:32-p272:64:64-i64:64-f80:128-n8:16:32:64-S128"
target triple = "x86_64-pc-linux-gnu"

define i32 @test(i32 %x, i32 %y) {
entry:
  %c = icmp sgt i32 %x, %y
  %m = select i1 %c, i32 %x, i32 %y
  %z = icmp eq i32 %x, 0
  %s = sext i1 %z to i32
  %r = add i32 %m, %s
  ret i32 %r
}
