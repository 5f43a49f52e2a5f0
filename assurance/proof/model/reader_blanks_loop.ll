; the white-space loop with its read as a call: proven to end and keep its invariant, but the reader gives no answer
; contract: reader
; expect: not proven: the answer
; obliges: the loop ends
target datalayout = "e-m:e-p270:32:32-p271:32:32-p272:64:64-i64:64-f80:128-n8:16:32:64-S128"
target triple = "x86_64-pc-linux-gnu"

%struct._IO_FILE = type opaque

declare void @flockfile(%struct._IO_FILE*)
declare void @funlockfile(%struct._IO_FILE*)
declare i32 @getc_unlocked(%struct._IO_FILE*)
declare i32 @ungetc(i32, %struct._IO_FILE*)
declare void @clearerr(%struct._IO_FILE*)

define i64 @_Z12citesteNumarP8_IO_FILE(%struct._IO_FILE* %f) {
entry:
  call void @flockfile(%struct._IO_FILE* %f)
  br label %loop

loop:
  %c = call i32 @getc_unlocked(%struct._IO_FILE* %f)
  switch i32 %c, label %done [
    i32 32, label %loop
    i32 9, label %loop
    i32 10, label %loop
    i32 11, label %loop
    i32 12, label %loop
    i32 13, label %loop
  ]

done:
  %end = icmp eq i32 %c, -1
  br i1 %end, label %eof, label %other

eof:
  call void @funlockfile(%struct._IO_FILE* %f)
  ret i64 1

other:
  %u = call i32 @ungetc(i32 %c, %struct._IO_FILE* %f)
  call void @funlockfile(%struct._IO_FILE* %f)
  ret i64 2
}
