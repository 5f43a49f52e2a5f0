; sub, of a narrower argument sign-extended
; expect: proven
; returns: SignExt(24, b) - x
target datalayout = "e-m:e-p270:32:32-p271:32:32-p272:64:64-i64:64-f80:128-n8:16:32:64-S128"
target triple = "x86_64-pc-linux-gnu"

define i32 @test(i32 %x, i8 %b) {
entry:
  %w = sext i8 %b to i32
  %r = sub i32 %w, %x
  ret i32 %r
}
