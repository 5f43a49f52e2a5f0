; a loop without an invariant, followed round by round: 0 + 1 + ... + (n - 1) for n = x & 7
; expect: proven
; returns: UDiv((x & 7) * ((x & 7) - 1), 2)
target datalayout = "e-m:e-p270:32:32-p271:32:32-p272:64:64-i64:64-f80:128-n8:16:32:64-S128"
target triple = "x86_64-pc-linux-gnu"

define i32 @test(i32 %x) {
entry:
  %n = and i32 %x, 7
  br label %head
head:
  %i = phi i32 [ 0, %entry ], [ %i1, %body ]
  %s = phi i32 [ 0, %entry ], [ %s1, %body ]
  %more = icmp ult i32 %i, %n
  br i1 %more, label %body, label %done
body:
  %s1 = add nuw nsw i32 %s, %i
  %i1 = add nuw nsw i32 %i, 1
  br label %head
done:
  ret i32 %s
}
