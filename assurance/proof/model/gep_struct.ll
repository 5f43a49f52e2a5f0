; a struct's second field is at its aligned offset 4
; expect: proven
; returns: ZeroExt(24, Extract(7, 0, x)) + y
target datalayout = "e-m:e-p270:32:32-p271:32:32-p272:64:64-i64:64-f80:128-n8:16:32:64-S128"
target triple = "x86_64-pc-linux-gnu"

%pair = type { i8, i32 }

define i32 @test(i32 %x, i32 %y) {
entry:
  %s = alloca %pair, align 4
  %f0 = getelementptr inbounds %pair, %pair* %s, i64 0, i32 0
  %f1 = getelementptr inbounds %pair, %pair* %s, i64 0, i32 1
  %b = trunc i32 %x to i8
  store i8 %b, i8* %f0, align 4
  store i32 %y, i32* %f1, align 4
  %raw = bitcast %pair* %s to i8*
  %at4 = getelementptr inbounds i8, i8* %raw, i64 4
  %p4 = bitcast i8* %at4 to i32*
  %v = load i32, i32* %p4, align 4
  %lo = load i8, i8* %raw, align 4
  %z = zext i8 %lo to i32
  %r = add i32 %z, %v
  ret i32 %r
}
