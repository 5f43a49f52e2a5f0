; an i16 load claiming align 2 at an odd offset of a local aligned 8
; expect: not proven: aligned
target datalayout = "e-m:e-p270:32:32-p271:32:32-p272:64:64-i64:64-f80:128-n8:16:32:64-S128"
target triple = "x86_64-pc-linux-gnu"

define i32 @test(i32 %x) {
entry:
  %a = alloca i64, align 8
  %z = zext i32 %x to i64
  store i64 %z, i64* %a, align 8
  %raw = bitcast i64* %a to i8*
  %at = getelementptr inbounds i8, i8* %raw, i64 3
  %h = bitcast i8* %at to i16*
  %v = load i16, i16* %h, align 2
  %r = zext i16 %v to i32
  ret i32 %r
}
