; a loop closed through a switch's case, with no bound: its back edge is found, and it is refused after its rounds, not followed forever
; expect: refused: runs past
target datalayout = "e-m:e-p270:32:32-p271:32:32-p272:64:64-i64:64-f80:128-n8:16:32:64-S128"
target triple = "x86_64-pc-linux-gnu"

define i32 @test(i32 %x) {
entry:
  br label %head

head:
  %i = phi i32 [ 0, %entry ], [ %next, %head ]
  %next = add i32 %i, 1
  %left = sub i32 %x, %next
  switch i32 %left, label %head [
    i32 0, label %done
  ]

done:
  ret i32 %next
}
