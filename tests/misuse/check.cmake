# SPDX-License-Identifier: MIT
# Compiles misuse.cpp rightly, which must succeed, then with one misuse,
# which must fail with the diagnostic that names it:
#   cmake -DCXX=... -DSTD=c++20 -DINCLUDE=... "-DDEFINES=-DMISUSE=1" -DDIAGNOSTIC=REGEX -P check.cmake
# DEFINES holds -DCITIRE to pick the reader; any -DMISUSE is dropped for the
# right use.
cmake_minimum_required(VERSION 3.22)

set(compile "${CXX}" -std=${STD} -Wall -Wextra -Wpedantic -Werror -fsyntax-only "-I${INCLUDE}"
            "${CMAKE_CURRENT_LIST_DIR}/misuse.cpp"
)
set(right ${DEFINES})
list(FILTER right EXCLUDE REGEX "^-DMISUSE")
execute_process(COMMAND ${compile} ${right} RESULT_VARIABLE status ERROR_VARIABLE out)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "the right use does not compile:\n${out}")
endif()
execute_process(COMMAND ${compile} ${DEFINES} RESULT_VARIABLE status ERROR_VARIABLE out)
if(status EQUAL 0)
    message(FATAL_ERROR "${DEFINES} compiles")
endif()
if(NOT out MATCHES "${DIAGNOSTIC}")
    message(FATAL_ERROR "${DEFINES} fails, but not for the reason expected (${DIAGNOSTIC}):\n${out}")
endif()
message(STATUS "${DEFINES} is refused: ${DIAGNOSTIC}")
