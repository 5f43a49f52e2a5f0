; a weak definition: a strong one elsewhere replaces it
; expect: refused: interposable
target datalayout = "e-m:e-p270:32:32-p271:32:32-p272:64:64-i64:64-f80:128-n8:16:32:64-S128"
target triple = "x86_64-pc-linux-gnu"

define weak i32 @one() {
entry:
  ret i32 1
}

define i32 @test(i32 %x) {
entry:
  %v = call i32 @one()
  %r = mul i32 %x, %v
  ret i32 %r
}
