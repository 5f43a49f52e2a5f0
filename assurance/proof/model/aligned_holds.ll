; an i32 local's own alignment, an i16 at offset 2 of it; and an i32 at a byte
; offset into a table aligned 4 that a branch has shown to be a multiple of 4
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
  %v = load i32, i32* %a, align 4
  %t = alloca [4 x i32], align 4
  %k = urem i32 %x, 13
  %low = and i32 %k, 3
  %whole = icmp eq i32 %low, 0
  br i1 %whole, label %word, label %done
word:
  %w = zext i32 %k to i64
  %traw = bitcast [4 x i32]* %t to i8*
  %at = getelementptr inbounds i8, i8* %traw, i64 %w
  %e = bitcast i8* %at to i32*
  store i32 %v, i32* %e, align 4
  %r = load i32, i32* %e, align 4
  ret i32 %r
done:
  ret i32 %v
}
