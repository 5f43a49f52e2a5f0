; an uninitialised value passed to a noundef parameter
; expect: not proven: defined
target datalayout = "e-m:e-p270:32:32-p271:32:32-p272:64:64-i64:64-f80:128-n8:16:32:64-S128"
target triple = "x86_64-pc-linux-gnu"

define internal i32 @twice(i32 noundef %v) {
entry:
  %r = shl i32 %v, 1
  ret i32 %r
}

define i32 @test(i32 %x) {
entry:
  %a = alloca i32, align 4
  %u = load i32, i32* %a, align 4
  %r = call i32 @twice(i32 noundef %u)
  ret i32 0
}
