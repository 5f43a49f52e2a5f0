; a gep inbounds two past the end is poison, though nothing is accessed through it
; expect: not proven: inbounds
; object %p 9
target datalayout = "e-m:e-p270:32:32-p271:32:32-p272:64:64-i64:64-f80:128-n8:16:32:64-S128"
target triple = "x86_64-pc-linux-gnu"

define i8* @test(i8* %p) {
entry:
  %q = getelementptr inbounds i8, i8* %p, i64 10
  %b = getelementptr i8, i8* %q, i64 -10
  ret i8* %b
}
