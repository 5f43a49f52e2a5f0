; a stream function the model does not know is refused, not guessed
; contract: reader
; expect: refused: a call to @clearerr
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
  call void @clearerr(%struct._IO_FILE* %f)
  call void @funlockfile(%struct._IO_FILE* %f)
  ret i64 1
}
