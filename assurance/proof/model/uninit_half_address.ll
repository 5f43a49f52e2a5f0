; an index whose high byte was never written: an undefined address
; expect: not proven: defined
; object %p 9
target datalayout = "e-m:e-p270:32:32-p271:32:32-p272:64:64-i64:64-f80:128-n8:16:32:64-S128"
target triple = "x86_64-pc-linux-gnu"

define void @test(i8* %p, i32 %x) {
entry:
  %a = alloca i16, align 2
  %raw = bitcast i16* %a to i8*
  %k = urem i32 %x, 9
  %b = trunc i32 %k to i8
  store i8 %b, i8* %raw, align 2
  %i = load i16, i16* %a, align 2
  %lo = and i16 %i, 255
  %w = zext i16 %lo to i64
  %q = getelementptr inbounds i8, i8* %p, i64 %w
  store i8 0, i8* %q, align 1
  %j = zext i16 %i to i64
  %r = getelementptr i8, i8* %p, i64 %j
  store i8 0, i8* %r, align 1
  ret void
}
