; an undefined low byte reaches the high byte of a sum by its carry
; expect: not proven: defined
target datalayout = "e-m:e-p270:32:32-p271:32:32-p272:64:64-i64:64-f80:128-n8:16:32:64-S128"
target triple = "x86_64-pc-linux-gnu"

define i32 @test(i32 %x) {
entry:
  %a = alloca i16, align 2
  %raw = bitcast i16* %a to i8*
  %high = getelementptr inbounds i8, i8* %raw, i64 1
  store i8 0, i8* %high, align 1
  %i = load i16, i16* %a, align 2
  %sum = add i16 %i, 255
  %top = lshr i16 %sum, 8
  %c = icmp eq i16 %top, 0
  br i1 %c, label %zero, label %one

zero:
  ret i32 0

one:
  ret i32 1
}
