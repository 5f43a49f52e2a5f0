; a packed struct constant: its fields back to back, no padding
; expect: proven
; returns: If((x & 1) == 0, BitVecVal(0x0201, 32), BitVecVal(0x03, 32))
target datalayout = "e-m:e-p270:32:32-p271:32:32-p272:64:64-i64:64-f80:128-n8:16:32:64-S128"
target triple = "x86_64-pc-linux-gnu"

@table = internal constant <{ i8, i16, i8 }> <{ i8 7, i16 513, i8 3 }>, align 1

define i32 @test(i32 %x) {
entry:
  %odd = and i32 %x, 1
  %c = icmp eq i32 %odd, 0
  br i1 %c, label %wide, label %last

wide:
  %p = getelementptr inbounds <{ i8, i16, i8 }>, <{ i8, i16, i8 }>* @table, i64 0, i32 1
  %v = load i16, i16* %p, align 1
  %r = zext i16 %v to i32
  ret i32 %r

last:
  %q = getelementptr inbounds <{ i8, i16, i8 }>, <{ i8, i16, i8 }>* @table, i64 0, i32 2
  %w = load i8, i8* %q, align 1
  %s = zext i8 %w to i32
  ret i32 %s
}
