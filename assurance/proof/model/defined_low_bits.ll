; the defined low byte of a half-written word, masked out, decides a branch
; expect: proven
; returns: If(x & 1 == 1, BitVecVal(1, 32), BitVecVal(0, 32))
target datalayout = "e-m:e-p270:32:32-p271:32:32-p272:64:64-i64:64-f80:128-n8:16:32:64-S128"
target triple = "x86_64-pc-linux-gnu"

define i32 @test(i32 %x) {
entry:
  %a = alloca i16, align 2
  %raw = bitcast i16* %a to i8*
  %b = trunc i32 %x to i8
  store i8 %b, i8* %raw, align 2
  %i = load i16, i16* %a, align 2
  %low = and i16 %i, 1
  %sum = add i16 %low, 0
  %c = icmp eq i16 %sum, 0
  br i1 %c, label %zero, label %one

zero:
  ret i32 0

one:
  ret i32 1
}
