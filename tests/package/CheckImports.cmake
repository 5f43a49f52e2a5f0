# SPDX-License-Identifier: MIT
# Fails when a Windows program imports a DLL that not every Windows
# installation has, which would make it fail to start on a user's machine.
#   cmake -DOBJDUMP=... -DPROGRAM=... -P CheckImports.cmake
cmake_minimum_required(VERSION 3.22)

# DLLs of Windows itself, in every version since NT. ADVAPI32.dll is there
# for the stack protector: libssp (MinGW-w64 before 11) takes the canary
# from its CryptGenRandom.
set(allowed kernel32.dll msvcrt.dll advapi32.dll)

# objdump's words are translated ("Nom DLL:" in French): read them in C.
set(ENV{LC_ALL} C)

execute_process(
    COMMAND "${OBJDUMP}" -p "${PROGRAM}"
    OUTPUT_VARIABLE headers
    RESULT_VARIABLE status
)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "${OBJDUMP} could not read ${PROGRAM}")
endif()

string(REGEX MATCHALL "DLL Name: [^\r\n]+" lines "${headers}")
if(NOT lines)
    message(FATAL_ERROR "${PROGRAM}: no import table found")
endif()
set(unexpected "")
foreach(line IN LISTS lines)
    string(REPLACE "DLL Name: " "" dll "${line}")
    string(TOLOWER "${dll}" dll)
    message(STATUS "imports ${dll}")
    if(NOT dll IN_LIST allowed)
        list(APPEND unexpected "${dll}")
    endif()
endforeach()
if(unexpected)
    message(FATAL_ERROR "${PROGRAM} imports DLLs outside ${allowed}: ${unexpected}")
endif()
