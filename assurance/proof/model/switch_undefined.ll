; a switch on a byte never written
; expect: not proven: defined
target datalayout = "e-m:e-p270:32:32-p271:32:32-p272:64:64-i64:64-f80:128-n8:16:32:64-S128"
target triple = "x86_64-pc-linux-gnu"

define i32 @test(i32 %x) {
entry:
  %a = alloca i8, align 1
  %v = load i8, i8* %a, align 1
  switch i8 %v, label %other [
    i8 1, label %one
  ]

one:
  ret i32 1

other:
  ret i32 0
}
