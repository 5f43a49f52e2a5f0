; a local read on the path where it was never written, returned as noundef
; expect: not proven: defined
target datalayout = "e-m:e-p270:32:32-p271:32:32-p272:64:64-i64:64-f80:128-n8:16:32:64-S128"
target triple = "x86_64-pc-linux-gnu"

define noundef i32 @test(i32 %x) {
entry:
  %a = alloca i32, align 4
  %c = icmp sgt i32 %x, 0
  br i1 %c, label %set, label %read
set:
  store i32 1, i32* %a, align 4
  br label %read
read:
  %r = load i32, i32* %a, align 4
  ret i32 %r
}
