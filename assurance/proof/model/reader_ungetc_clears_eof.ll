; a push-back clears the end-of-file indicator the caller left set (C17 7.21.7.10)
; contract: reader
; expect: not proven: reached
target datalayout = "e-m:e-p270:32:32-p271:32:32-p272:64:64-i64:64-f80:128-n8:16:32:64-S128"
target triple = "x86_64-pc-linux-gnu"

%struct._IO_FILE = type opaque

declare void @flockfile(%struct._IO_FILE*)
declare void @funlockfile(%struct._IO_FILE*)
declare i32 @getc_unlocked(%struct._IO_FILE*)
declare i32 @ungetc(i32, %struct._IO_FILE*)
declare i32 @feof(%struct._IO_FILE*)
declare void @llvm.trap()

define i64 @_Z12citesteNumarP8_IO_FILE(%struct._IO_FILE* %f) {
entry:
  call void @flockfile(%struct._IO_FILE* %f)
  %before = call i32 @feof(%struct._IO_FILE* %f)
  %c = call i32 @getc_unlocked(%struct._IO_FILE* %f)
  %end = icmp eq i32 %c, -1
  br i1 %end, label %done, label %back

back:
  %u = call i32 @ungetc(i32 %c, %struct._IO_FILE* %f)
  %after = call i32 @feof(%struct._IO_FILE* %f)
  %was = icmp ne i32 %before, 0
  %cleared = icmp eq i32 %after, 0
  %both = and i1 %was, %cleared
  br i1 %both, label %trap, label %done

trap:
  call void @llvm.trap()
  unreachable

done:
  call void @funlockfile(%struct._IO_FILE* %f)
  ret i64 2
}
