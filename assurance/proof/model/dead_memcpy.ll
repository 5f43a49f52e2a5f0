; a memcpy out of a local whose lifetime ended on one path only
; expect: not proven: dead
; object %p 4
target datalayout = "e-m:e-p270:32:32-p271:32:32-p272:64:64-i64:64-f80:128-n8:16:32:64-S128"
target triple = "x86_64-pc-linux-gnu"

declare void @llvm.lifetime.start.p0i8(i64 immarg, i8* nocapture)
declare void @llvm.lifetime.end.p0i8(i64 immarg, i8* nocapture)
declare void @llvm.memcpy.p0i8.p0i8.i64(i8* noalias nocapture writeonly, i8* noalias nocapture readonly, i64, i1 immarg)

define void @test(i8* %p, i32 %x) {
entry:
  %a = alloca i32, align 4
  %raw = bitcast i32* %a to i8*
  call void @llvm.lifetime.start.p0i8(i64 4, i8* %raw)
  store i32 %x, i32* %a, align 4
  %odd = trunc i32 %x to i1
  br i1 %odd, label %end, label %copy
end:
  call void @llvm.lifetime.end.p0i8(i64 4, i8* %raw)
  br label %copy
copy:
  call void @llvm.memcpy.p0i8.p0i8.i64(i8* align 1 %p, i8* align 4 %raw, i64 4, i1 false)
  ret void
}
