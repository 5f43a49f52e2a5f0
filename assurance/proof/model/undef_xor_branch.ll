; the same xor branched on: not provably 0
; expect: not proven: defined
target datalayout = "e-m:e-p270:32:32-p271:32:32-p272:64:64-i64:64-f80:128-n8:16:32:64-S128"
target triple = "x86_64-pc-linux-gnu"

define i32 @test(i32 %x) {
entry:
  br label %next
next:
  %u = phi i32 [ undef, %entry ]
  %z = xor i32 %u, %u
  %c = icmp eq i32 %z, 0
  br i1 %c, label %zero, label %other
zero:
  ret i32 0
other:
  call void @llvm.trap()
  unreachable
}

declare void @llvm.trap()
