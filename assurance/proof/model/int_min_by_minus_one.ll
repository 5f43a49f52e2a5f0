; sdiv with a zero divisor ruled out, but not INT_MIN / -1
; expect: not proven: no INT_MIN / -1
target datalayout = "e-m:e-p270:32:32-p271:32:32-p272:64:64-i64:64-f80:128-n8:16:32:64-S128"
target triple = "x86_64-pc-linux-gnu"

define i32 @test(i32 %x, i32 %y) {
entry:
  %z = icmp eq i32 %y, 0
  br i1 %z, label %zero, label %divide
zero:
  ret i32 0
divide:
  %r = sdiv i32 %x, %y
  ret i32 %r
}
