; add of poison: refused or undefined, never a value
; expect: refused: poison or not proven: defined
target datalayout = "e-m:e-p270:32:32-p271:32:32-p272:64:64-i64:64-f80:128-n8:16:32:64-S128"
target triple = "x86_64-pc-linux-gnu"

define noundef i32 @test(i32 %x) {
entry:
  %r = add i32 %x, poison
  ret i32 %r
}
