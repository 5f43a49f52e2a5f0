; a byte written, read back alone, while its neighbour stays unwritten
; expect: proven
; returns: ZeroExt(24, Extract(7, 0, x))
target datalayout = "e-m:e-p270:32:32-p271:32:32-p272:64:64-i64:64-f80:128-n8:16:32:64-S128"
target triple = "x86_64-pc-linux-gnu"

define noundef i32 @test(i32 %x) {
entry:
  %a = alloca i16, align 2
  %raw = bitcast i16* %a to i8*
  %b = trunc i32 %x to i8
  store i8 %b, i8* %raw, align 2
  %v = load i8, i8* %raw, align 2
  %r = zext i8 %v to i32
  ret i32 %r
}
