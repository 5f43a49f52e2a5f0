; every icmp predicate, a bit each
; expect: proven
; returns: sum(If(c, BitVecVal(1 << k, 32), BitVecVal(0, 32)) for k, c in enumerate((x == y, x != y, ULT(x, y), ULE(x, y), UGT(x, y), UGE(x, y), x < y, x <= y, x > y, x >= y)))
target datalayout = "e-m:e-p270:32:32-p271:32:32-p272:64:64-i64:64-f80:128-n8:16:32:64-S128"
target triple = "x86_64-pc-linux-gnu"

define i32 @test(i32 %x, i32 %y) {
entry:
  %c0 = icmp eq i32 %x, %y
  %c1 = icmp ne i32 %x, %y
  %c2 = icmp ult i32 %x, %y
  %c3 = icmp ule i32 %x, %y
  %c4 = icmp ugt i32 %x, %y
  %c5 = icmp uge i32 %x, %y
  %c6 = icmp slt i32 %x, %y
  %c7 = icmp sle i32 %x, %y
  %c8 = icmp sgt i32 %x, %y
  %c9 = icmp sge i32 %x, %y
  %b0 = zext i1 %c0 to i32
  %b1 = select i1 %c1, i32 2, i32 0
  %b2 = select i1 %c2, i32 4, i32 0
  %b3 = select i1 %c3, i32 8, i32 0
  %b4 = select i1 %c4, i32 16, i32 0
  %b5 = select i1 %c5, i32 32, i32 0
  %b6 = select i1 %c6, i32 64, i32 0
  %b7 = select i1 %c7, i32 128, i32 0
  %b8 = select i1 %c8, i32 256, i32 0
  %b9 = select i1 %c9, i32 512, i32 0
  %s1 = or i32 %b0, %b1
  %s2 = or i32 %s1, %b2
  %s3 = or i32 %s2, %b3
  %s4 = or i32 %s3, %b4
  %s5 = or i32 %s4, %b5
  %s6 = or i32 %s5, %b6
  %s7 = or i32 %s6, %b7
  %s8 = or i32 %s7, %b8
  %s9 = or i32 %s8, %b9
  ret i32 %s9
}
