; the stream passed may be stdin: a read left unlocked for stdin alone
; contract: reader
; expect: not proven: the stream is locked
target datalayout = "e-m:e-p270:32:32-p271:32:32-p272:64:64-i64:64-f80:128-n8:16:32:64-S128"
target triple = "x86_64-pc-linux-gnu"

%struct._IO_FILE = type opaque

@stdin = external global %struct._IO_FILE*, align 8

declare void @flockfile(%struct._IO_FILE*)
declare void @funlockfile(%struct._IO_FILE*)
declare i32 @getc_unlocked(%struct._IO_FILE*)

define i64 @_Z12citesteNumarP8_IO_FILE(%struct._IO_FILE* %f) {
entry:
  %in = load %struct._IO_FILE*, %struct._IO_FILE** @stdin, align 8
  %console = icmp eq %struct._IO_FILE* %f, %in
  br i1 %console, label %read, label %lock

lock:
  call void @flockfile(%struct._IO_FILE* %f)
  %c = call i32 @getc_unlocked(%struct._IO_FILE* %f)
  call void @funlockfile(%struct._IO_FILE* %f)
  ret i64 2

read:
  %d = call i32 @getc_unlocked(%struct._IO_FILE* %f)
  ret i64 2
}
