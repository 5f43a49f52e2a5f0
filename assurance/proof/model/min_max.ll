; llvm.umin, umax, smin, smax
; expect: proven
; returns: If(ULT(x, y), x, y) ^ If(UGT(x, 7), x, BitVecVal(7, 32)) ^ If(x < y, x, y) * 3 ^ If(x > -5, x, BitVecVal(-5, 32)) * 5
target datalayout = "e-m:e-p270:32:32-p271:32:32-p272:64:64-i64:64-f80:128-n8:16:32:64-S128"
target triple = "x86_64-pc-linux-gnu"

declare i32 @llvm.umin.i32(i32, i32)
declare i32 @llvm.umax.i32(i32, i32)
declare i32 @llvm.smin.i32(i32, i32)
declare i32 @llvm.smax.i32(i32, i32)

define i32 @test(i32 %x, i32 %y) {
entry:
  %a = call i32 @llvm.umin.i32(i32 %x, i32 %y)
  %b = call i32 @llvm.umax.i32(i32 %x, i32 7)
  %c = call i32 @llvm.smin.i32(i32 %x, i32 %y)
  %d = call i32 @llvm.smax.i32(i32 -5, i32 %x)
  %c3 = mul i32 %c, 3
  %d5 = mul i32 %d, 5
  %ab = xor i32 %a, %b
  %abc = xor i32 %ab, %c3
  %r = xor i32 %abc, %d5
  ret i32 %r
}
