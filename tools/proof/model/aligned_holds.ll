; an i32 local's own alignment, and an i16 at offset 2 of it
; expect: proven
; obliges: aligned
; returns: x
target datalayout = "e-m:e-p270:32:32-p271:32:32-p272:64:64-i64:64-f80:128-n8:16:32:64-S128"
target triple = "x86_64-pc-linux-gnu"

define i32 @test(i32 %x) {
entry:
  %a = alloca i32, align 4
  store i32 %x, i32* %a, align 4
  %raw = bitcast i32* %a to i8*
  %at2 = getelementptr inbounds i8, i8* %raw, i64 2
  %h = bitcast i8* %at2 to i16*
  %top = load i16, i16* %h, align 2
  store i16 %top, i16* %h, align 2
  %r = load i32, i32* %a, align 4
  ret i32 %r
}
