; llvm.trap where the unsigned sum wraps
; expect: not proven: reached
target datalayout = "e-m:e-p270:32:32-p271:32:32-p272:64:64-i64:64-f80:128-n8:16:32:64-S128"
target triple = "x86_64-pc-linux-gnu"

declare void @llvm.trap()

define i32 @test(i32 %x, i32 %y) {
entry:
  %s = add i32 %x, %y
  %wrapped = icmp ult i32 %s, %x
  br i1 %wrapped, label %trap, label %done
trap:
  call void @llvm.trap()
  unreachable
done:
  ret i32 %s
}
