; a fortified memset one byte past what llvm.objectsize says is left
; expect: not proven: the fortified size check passes
; object %p 9
target datalayout = "e-m:e-p270:32:32-p271:32:32-p272:64:64-i64:64-f80:128-n8:16:32:64-S128"
target triple = "x86_64-pc-linux-gnu"

declare i64 @llvm.objectsize.i64.p0i8(i8*, i1 immarg, i1 immarg, i1 immarg)
declare i8* @__memset_chk(i8*, i32, i64, i64)

define void @test(i8* %p) {
entry:
  %q = getelementptr inbounds i8, i8* %p, i64 1
  %left = call i64 @llvm.objectsize.i64.p0i8(i8* %q, i1 false, i1 true, i1 false)
  %r = call i8* @__memset_chk(i8* %q, i32 48, i64 9, i64 %left)
  ret void
}
