# SPDX-License-Identifier: MIT
# Compiles SOURCE rightly, which must succeed, then with -DMISUSE, which must
# fail with the diagnostic that names the misuse:
#   cmake -DCXX=... -DSTD=c++20 -DINCLUDE=... -DSOURCE=... -DDIAGNOSTIC=REGEX -P check.cmake
cmake_minimum_required(VERSION 3.22)

set(compile "${CXX}" -std=${STD} -Wall -Wextra -Wpedantic -Werror -fsyntax-only "-I${INCLUDE}" "${SOURCE}")
execute_process(COMMAND ${compile} RESULT_VARIABLE status ERROR_VARIABLE out)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "the right use does not compile:\n${out}")
endif()
execute_process(COMMAND ${compile} -DMISUSE RESULT_VARIABLE status ERROR_VARIABLE out)
if(status EQUAL 0)
    message(FATAL_ERROR "the misuse compiles")
endif()
if(NOT out MATCHES "${DIAGNOSTIC}")
    message(FATAL_ERROR "the misuse fails, but not for the reason expected (${DIAGNOSTIC}):\n${out}")
endif()
message(STATUS "the misuse is refused: ${DIAGNOSTIC}")
