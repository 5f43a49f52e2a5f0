; a store into a constant table
; expect: not proven: a write to a global
target datalayout = "e-m:e-p270:32:32-p271:32:32-p272:64:64-i64:64-f80:128-n8:16:32:64-S128"
target triple = "x86_64-pc-linux-gnu"

@table = internal constant [4 x i8] c"0123", align 1

define i32 @test(i32 %x) {
entry:
  %i = and i32 %x, 3
  %w = zext i32 %i to i64
  %p = getelementptr inbounds [4 x i8], [4 x i8]* @table, i64 0, i64 %w
  store i8 48, i8* %p, align 1
  ret i32 0
}
