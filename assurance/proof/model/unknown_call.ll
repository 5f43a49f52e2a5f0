; a call to a function with no definition here
; expect: refused: a call to @helper
target datalayout = "e-m:e-p270:32:32-p271:32:32-p272:64:64-i64:64-f80:128-n8:16:32:64-S128"
target triple = "x86_64-pc-linux-gnu"

declare i32 @helper(i32)

define i32 @test(i32 %x) {
entry:
  %r = call i32 @helper(i32 %x)
  ret i32 %r
}
