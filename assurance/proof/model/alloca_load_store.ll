; two i32 stored into a local, read back as one i64 (little-endian)
; expect: proven
; returns: Concat(y, x)
target datalayout = "e-m:e-p270:32:32-p271:32:32-p272:64:64-i64:64-f80:128-n8:16:32:64-S128"
target triple = "x86_64-pc-linux-gnu"

define i64 @test(i32 %x, i32 %y) {
entry:
  %a = alloca [2 x i32], align 8
  %p0 = getelementptr inbounds [2 x i32], [2 x i32]* %a, i64 0, i64 0
  %p1 = getelementptr inbounds [2 x i32], [2 x i32]* %a, i64 0, i64 1
  store i32 %x, i32* %p0, align 8
  store i32 %y, i32* %p1, align 4
  %w = bitcast [2 x i32]* %a to i64*
  %r = load i64, i64* %w, align 8
  ret i64 %r
}
