; sub nsw of 0 and INT_MIN wraps; only after a branch that lets it through
; expect: not proven: no nsw wrap
target datalayout = "e-m:e-p270:32:32-p271:32:32-p272:64:64-i64:64-f80:128-n8:16:32:64-S128"
target triple = "x86_64-pc-linux-gnu"

define i32 @test(i32 %x) {
entry:
  %neg = icmp slt i32 %x, 0
  br i1 %neg, label %flip, label %done
flip:
  %m = sub nsw i32 0, %x
  ret i32 %m
done:
  ret i32 %x
}
