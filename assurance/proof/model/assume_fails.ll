; llvm.assume of what the caller does not promise
; expect: not proven: the assumption holds
target datalayout = "e-m:e-p270:32:32-p271:32:32-p272:64:64-i64:64-f80:128-n8:16:32:64-S128"
target triple = "x86_64-pc-linux-gnu"

declare void @llvm.assume(i1)

define i32 @test(i32 %x) {
entry:
  %c = icmp ult i32 %x, 10
  call void @llvm.assume(i1 %c)
  ret i32 %x
}
