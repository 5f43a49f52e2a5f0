; a global that is not constant: anything may have changed it before the call
; expect: not proven: returns
; returns: x + 1
target datalayout = "e-m:e-p270:32:32-p271:32:32-p272:64:64-i64:64-f80:128-n8:16:32:64-S128"
target triple = "x86_64-pc-linux-gnu"

@start = dso_local global i32 1, align 4

define i32 @test(i32 %x) {
entry:
  %v = load i32, i32* @start, align 4
  %r = add i32 %x, %v
  ret i32 %r
}
