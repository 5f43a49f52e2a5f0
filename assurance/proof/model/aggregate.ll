; insertvalue and extractvalue: a field set is the field read, another never set is refused
; expect: proven
; returns: x + 1
target datalayout = "e-m:e-p270:32:32-p271:32:32-p272:64:64-i64:64-f80:128-n8:16:32:64-S128"
target triple = "x86_64-pc-linux-gnu"

define i32 @test(i32 %x) {
entry:
  %s = insertvalue { i32, i8* } undef, i32 %x, 0
  %t = insertvalue { i32, i8* } %s, i8* null, 1
  %v = extractvalue { i32, i8* } %t, 0
  %r = add i32 %v, 1
  ret i32 %r
}
