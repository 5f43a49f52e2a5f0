; an i32 load that starts inside a local of 4 but at byte 1
; expect: not proven: inside
target datalayout = "e-m:e-p270:32:32-p271:32:32-p272:64:64-i64:64-f80:128-n8:16:32:64-S128"
target triple = "x86_64-pc-linux-gnu"

define i32 @test(i32 %x) {
entry:
  %a = alloca [2 x i32], align 4
  %w = bitcast [2 x i32]* %a to i64*
  %e = sext i32 %x to i64
  store i64 %e, i64* %w, align 4
  %raw = bitcast [2 x i32]* %a to i8*
  %at5 = getelementptr inbounds i8, i8* %raw, i64 5
  %p = bitcast i8* %at5 to i32*
  %r = load i32, i32* %p, align 1
  ret i32 %r
}
