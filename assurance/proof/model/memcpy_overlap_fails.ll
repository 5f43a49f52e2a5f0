; memcpy within one buffer, the two ranges overlapping
; expect: not proven: overlap
; object %p 8
target datalayout = "e-m:e-p270:32:32-p271:32:32-p272:64:64-i64:64-f80:128-n8:16:32:64-S128"
target triple = "x86_64-pc-linux-gnu"

declare void @llvm.memcpy.p0i8.p0i8.i64(i8* noalias nocapture writeonly, i8* noalias nocapture readonly, i64, i1 immarg)

define void @test(i8* %p) {
entry:
  call void @llvm.memset.p0i8.i64(i8* align 1 %p, i8 48, i64 8, i1 false)
  %d = getelementptr inbounds i8, i8* %p, i64 2
  call void @llvm.memcpy.p0i8.p0i8.i64(i8* align 1 %d, i8* align 1 %p, i64 4, i1 false)
  ret void
}

declare void @llvm.memset.p0i8.i64(i8* nocapture writeonly, i8, i64, i1 immarg)
