; a pointer read from a mutable global may be the lent buffer: the zero byte it guards may be skipped
; expect: not proven: returns with byte 8
; object %p 9
; byte %p 8: 0
target datalayout = "e-m:e-p270:32:32-p271:32:32-p272:64:64-i64:64-f80:128-n8:16:32:64-S128"
target triple = "x86_64-pc-linux-gnu"

@last = dso_local global i8* null, align 8

define void @test(i8* %p) {
entry:
  %q = load i8*, i8** @last, align 8
  %same = icmp eq i8* %p, %q
  br i1 %same, label %done, label %write

write:
  %end = getelementptr inbounds i8, i8* %p, i64 8
  store i8 0, i8* %end, align 1
  br label %done

done:
  ret void
}
