# SPDX-License-Identifier: MIT
# The consumer projects' test: their program, given two lines of integers,
# writes each in 8 and in 40 binary digits.
#   cmake -DPROGRAM=... -P runs.cmake
cmake_minimum_required(VERSION 3.22)

set(input "58 -58\n2147483647\n")
set(expected
    "00111010 0000000000000000000000000000000000111010\n"
    "11000110 1111111111111111111111111111111111000110\n"
    "11111111 0000000001111111111111111111111111111111\n"
)
string(JOIN "" expected ${expected})

file(WRITE "${CMAKE_CURRENT_BINARY_DIR}/input.txt" "${input}")
execute_process(
    COMMAND "${PROGRAM}" INPUT_FILE "${CMAKE_CURRENT_BINARY_DIR}/input.txt" RESULT_VARIABLE status OUTPUT_VARIABLE out
)
if(NOT status EQUAL 0 OR NOT out STREQUAL expected)
    message(FATAL_ERROR "${PROGRAM} ended with ${status} and wrote\n${out}\ninstead of\n${expected}")
endif()
message(STATUS "the consumer runs and writes what it should")
