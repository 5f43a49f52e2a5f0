; a block no input reaches (x * x is never 2): all it claims holds vacuously, so the block itself fails
; expect: not proven: reached under premises that can hold
; returns: x
target datalayout = "e-m:e-p270:32:32-p271:32:32-p272:64:64-i64:64-f80:128-n8:16:32:64-S128"
target triple = "x86_64-pc-linux-gnu"

define i8 @test(i8 %x) {
entry:
  %square = mul i8 %x, %x
  %two = icmp eq i8 %square, 2
  br i1 %two, label %never, label %done

never:
  ret i8 7

done:
  ret i8 %x
}
