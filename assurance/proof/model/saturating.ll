; llvm.usub.sat and llvm.uadd.sat stop at 0 and at the largest value
; expect: proven
; returns: If(ULT(x, y), BitVecVal(0, 32), x - y) ^ If(ULT(x + y, x), BitVecVal(-1, 32), x + y)
target datalayout = "e-m:e-p270:32:32-p271:32:32-p272:64:64-i64:64-f80:128-n8:16:32:64-S128"
target triple = "x86_64-pc-linux-gnu"

declare i32 @llvm.usub.sat.i32(i32, i32)
declare i32 @llvm.uadd.sat.i32(i32, i32)

define i32 @test(i32 %x, i32 %y) {
entry:
  %d = call i32 @llvm.usub.sat.i32(i32 %x, i32 %y)
  %s = call i32 @llvm.uadd.sat.i32(i32 %x, i32 %y)
  %r = xor i32 %d, %s
  ret i32 %r
}
