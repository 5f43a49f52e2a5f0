; a gep inbounds before the start of a local, by a negative index
; expect: not proven: inbounds
target datalayout = "e-m:e-p270:32:32-p271:32:32-p272:64:64-i64:64-f80:128-n8:16:32:64-S128"
target triple = "x86_64-pc-linux-gnu"

define i32 @test(i32 %x) {
entry:
  %a = alloca [4 x i8], align 1
  %i = or i32 %x, -2147483648
  %w = sext i32 %i to i64
  %q = getelementptr inbounds [4 x i8], [4 x i8]* %a, i64 0, i64 %w
  ret i32 0
}
