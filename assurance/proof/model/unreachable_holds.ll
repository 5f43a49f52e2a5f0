; unreachable after a contradiction
; expect: proven
; obliges: reached
; returns: x
target datalayout = "e-m:e-p270:32:32-p271:32:32-p272:64:64-i64:64-f80:128-n8:16:32:64-S128"
target triple = "x86_64-pc-linux-gnu"

define i32 @test(i32 %x) {
entry:
  %small = icmp ult i32 %x, 10
  br i1 %small, label %check, label %done
check:
  %big = icmp ugt i32 %x, 20
  br i1 %big, label %never, label %done
never:
  unreachable
done:
  ret i32 %x
}
