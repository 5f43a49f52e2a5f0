; memcpy from a local into a lent buffer, at an offset
; expect: proven
; object %p 9
; byte %p 2: Extract(7, 0, x)
; byte %p 5: Extract(31, 24, x)
target datalayout = "e-m:e-p270:32:32-p271:32:32-p272:64:64-i64:64-f80:128-n8:16:32:64-S128"
target triple = "x86_64-pc-linux-gnu"

declare void @llvm.memcpy.p0i8.p0i8.i64(i8* noalias nocapture writeonly, i8* noalias nocapture readonly, i64, i1 immarg)

define void @test(i8* %p, i32 %x) {
entry:
  %a = alloca i32, align 4
  store i32 %x, i32* %a, align 4
  %s = bitcast i32* %a to i8*
  %d = getelementptr inbounds i8, i8* %p, i64 2
  call void @llvm.memcpy.p0i8.p0i8.i64(i8* align 1 %d, i8* align 4 %s, i64 4, i1 false)
  ret void
}
