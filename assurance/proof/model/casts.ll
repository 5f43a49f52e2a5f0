; trunc, sext, zext
; expect: proven
; returns: SignExt(48, Extract(15, 0, x)) + ZeroExt(56, Extract(7, 0, x))
target datalayout = "e-m:e-p270:32:32-p271:32:32-p272:64:64-i64:64-f80:128-n8:16:32:64-S128"
target triple = "x86_64-pc-linux-gnu"

define i64 @test(i32 %x) {
entry:
  %h = trunc i32 %x to i16
  %b = trunc i32 %x to i8
  %sh = sext i16 %h to i64
  %zb = zext i8 %b to i64
  %r = add i64 %sh, %zb
  ret i64 %r
}
