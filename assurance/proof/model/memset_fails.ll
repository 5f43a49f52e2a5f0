; memset of the caller's length into 9 bytes
; expect: not proven: inside
; object %p 9
target datalayout = "e-m:e-p270:32:32-p271:32:32-p272:64:64-i64:64-f80:128-n8:16:32:64-S128"
target triple = "x86_64-pc-linux-gnu"

declare void @llvm.memset.p0i8.i64(i8* nocapture writeonly, i8, i64, i1 immarg)

define void @test(i8* %p, i32 %n) {
entry:
  %w = zext i32 %n to i64
  call void @llvm.memset.p0i8.i64(i8* align 1 %p, i8 48, i64 %w, i1 false)
  ret void
}
