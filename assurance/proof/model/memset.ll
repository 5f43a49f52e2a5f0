; memset of a length below the buffer's, then the zero byte
; expect: proven
; object %p 9
; byte %p 0: If(ULT(0, n & 7), BitVecVal(49, 8), BitVecVal(0, 8))
; byte %p 8: 0
target datalayout = "e-m:e-p270:32:32-p271:32:32-p272:64:64-i64:64-f80:128-n8:16:32:64-S128"
target triple = "x86_64-pc-linux-gnu"

declare void @llvm.memset.p0i8.i64(i8* nocapture writeonly, i8, i64, i1 immarg)

define void @test(i8* %p, i32 %n) {
entry:
  call void @llvm.memset.p0i8.i64(i8* align 1 %p, i8 0, i64 9, i1 false)
  %k = and i32 %n, 7
  %w = zext i32 %k to i64
  call void @llvm.memset.p0i8.i64(i8* align 1 %p, i8 49, i64 %w, i1 false)
  ret void
}
