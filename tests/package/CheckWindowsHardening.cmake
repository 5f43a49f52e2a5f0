# SPDX-License-Identifier: MIT
# Fails when a Windows program lacks a protection that its build should give
# it: address space randomisation (DYNAMIC_BASE, with the relocations that
# make it work, and HIGH_ENTROPY_VA for the full 64-bit range), a stack and
# heap that do not execute (NX_COMPAT), and the stack protector's canary.
#   cmake -DOBJDUMP=... -DPROGRAM=... -P CheckWindowsHardening.cmake
# The program must keep its symbols (the build tree's, not the stripped copy
# that ships): the canary shows as a symbol.
cmake_minimum_required(VERSION 3.22)

# objdump's words are translated: read them in C.
set(ENV{LC_ALL} C)
execute_process(
    COMMAND "${OBJDUMP}" -p -t "${PROGRAM}"
    OUTPUT_VARIABLE headers
    RESULT_VARIABLE status
)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "${OBJDUMP} could not read ${PROGRAM}")
endif()

set(faults "")
if(NOT headers MATCHES "\nDllCharacteristics[ \t]+([0-9a-fA-F]+)\n")
    message(FATAL_ERROR "${PROGRAM}: no DllCharacteristics in its PE header")
endif()
math(EXPR characteristics "0x${CMAKE_MATCH_1}")
# The flags' values in the PE format.
foreach(flag IN ITEMS HIGH_ENTROPY_VA:0x20 DYNAMIC_BASE:0x40 NX_COMPAT:0x100)
    string(REPLACE ":" ";" flag "${flag}")
    list(GET flag 0 name)
    list(GET flag 1 bit)
    math(EXPR set "${characteristics} & ${bit}")
    if(set EQUAL 0)
        list(APPEND faults "no ${name}")
    endif()
endforeach()

# Without its relocations the loader cannot move the image, DYNAMIC_BASE
# or not.
if(NOT headers MATCHES "\nEntry 5 [0-9a-fA-F]+ ([0-9a-fA-F]+) Base Relocation Directory")
    message(FATAL_ERROR "${PROGRAM}: no base relocation entry in its data directory")
endif()
if(CMAKE_MATCH_1 MATCHES "^0+$")
    list(APPEND faults "no base relocations")
endif()

# The canary's check is linked in only when compiled code calls it.
if(NOT headers MATCHES "[ \t]__stack_chk_fail\n")
    if(headers MATCHES "no symbols")
        message(FATAL_ERROR "${PROGRAM} has no symbols: check the build tree's program, not a stripped copy")
    endif()
    list(APPEND faults "no stack protector (__stack_chk_fail)")
endif()

if(faults)
    string(REPLACE ";" ", " faults "${faults}")
    message(FATAL_ERROR "${PROGRAM}: ${faults}")
endif()
message(STATUS "${PROGRAM}: HIGH_ENTROPY_VA, DYNAMIC_BASE with relocations, NX_COMPAT, stack protector")
