; a loop that reads and stores: the cut keeps no memory, so it is refused
; contract: reader
; expect: refused: in a loop with an invariant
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
  %seen = alloca i32
  call void @flockfile(%struct._IO_FILE* %f)
  br label %loop

loop:
  %c = call i32 @getc_unlocked(%struct._IO_FILE* %f)
  store i32 %c, i32* %seen
  %blank = icmp eq i32 %c, 32
  br i1 %blank, label %loop, label %done

done:
  call void @funlockfile(%struct._IO_FILE* %f)
  ret i64 1
}
