; a load from a local after its lifetime.end: the value it held is gone
; expect: not proven: dead
target datalayout = "e-m:e-p270:32:32-p271:32:32-p272:64:64-i64:64-f80:128-n8:16:32:64-S128"
target triple = "x86_64-pc-linux-gnu"

declare void @llvm.lifetime.start.p0i8(i64 immarg, i8* nocapture)
declare void @llvm.lifetime.end.p0i8(i64 immarg, i8* nocapture)

define i32 @test(i32 %x) {
entry:
  %a = alloca i32, align 4
  %raw = bitcast i32* %a to i8*
  call void @llvm.lifetime.start.p0i8(i64 4, i8* %raw)
  store i32 %x, i32* %a, align 4
  call void @llvm.lifetime.end.p0i8(i64 4, i8* %raw)
  %r = load i32, i32* %a, align 4
  ret i32 %r
}
