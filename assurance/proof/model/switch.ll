; a switch takes the case of its value, and the default for any other
; expect: proven
; returns: If(x == 1, BitVecVal(10, 32), If(x == 7, BitVecVal(10, 32), If(x == 2, BitVecVal(20, 32), BitVecVal(0, 32))))
target datalayout = "e-m:e-p270:32:32-p271:32:32-p272:64:64-i64:64-f80:128-n8:16:32:64-S128"
target triple = "x86_64-pc-linux-gnu"

define i32 @test(i32 %x) {
entry:
  switch i32 %x, label %other [
    i32 1, label %ten
    i32 7, label %ten
    i32 2, label %twenty
  ]

ten:
  ret i32 10

twenty:
  ret i32 20

other:
  ret i32 0
}
