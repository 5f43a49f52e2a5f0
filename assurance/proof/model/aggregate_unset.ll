; a field of an aggregate never set
; expect: refused: never inserted
target datalayout = "e-m:e-p270:32:32-p271:32:32-p272:64:64-i64:64-f80:128-n8:16:32:64-S128"
target triple = "x86_64-pc-linux-gnu"

define i32 @test(i32 %x) {
entry:
  %s = insertvalue { i32, i32 } undef, i32 %x, 0
  %v = extractvalue { i32, i32 } %s, 1
  ret i32 %v
}
