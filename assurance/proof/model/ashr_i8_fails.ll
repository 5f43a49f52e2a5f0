; ashr of an i8 by 8 is poison, though 8 fits the byte
; expect: not proven: shift below
target datalayout = "e-m:e-p270:32:32-p271:32:32-p272:64:64-i64:64-f80:128-n8:16:32:64-S128"
target triple = "x86_64-pc-linux-gnu"

define i32 @test(i8 %x, i8 %y) {
entry:
  %s = and i8 %y, 15
  %a = ashr i8 %x, %s
  %r = sext i8 %a to i32
  ret i32 %r
}
