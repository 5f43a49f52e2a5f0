; unreachable on a path that x = 7 takes
; expect: not proven: reached
target datalayout = "e-m:e-p270:32:32-p271:32:32-p272:64:64-i64:64-f80:128-n8:16:32:64-S128"
target triple = "x86_64-pc-linux-gnu"

define i32 @test(i32 %x) {
entry:
  %seven = icmp eq i32 %x, 7
  br i1 %seven, label %never, label %done
never:
  unreachable
done:
  ret i32 %x
}
