; clang's IR without value names: numbered values, an unlabelled entry block
; expect: proven
; returns: If(p0 < 0, 0 - p0, p0)
target datalayout = "e-m:e-p270:32:32-p271:32:32-p272:64:64-i64:64-f80:128-n8:16:32:64-S128"
target triple = "x86_64-pc-linux-gnu"

define i32 @test(i32 %0) {
  %2 = icmp slt i32 %0, 0
  br i1 %2, label %3, label %5

3:
  %4 = sub i32 0, %0
  br label %5

5:
  %6 = phi i32 [ %4, %3 ], [ %0, %1 ]
  ret i32 %6
}
