; a linkonce_odr constant: every copy the linker may keep is the same
; expect: proven
; returns: x + 7
target datalayout = "e-m:e-p270:32:32-p271:32:32-p272:64:64-i64:64-f80:128-n8:16:32:64-S128"
target triple = "x86_64-pc-linux-gnu"

@seven = linkonce_odr dso_local constant i32 7, align 4

define i32 @test(i32 %x) {
entry:
  %v = load i32, i32* @seven, align 4
  %r = add i32 %x, %v
  ret i32 %r
}
