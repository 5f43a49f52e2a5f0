# SPDX-License-Identifier: MIT
# Fails unless a Linux program is hardened as shipped: position independent,
# full RELRO, a stack canary and a non-executable stack, as checksec reads
# them (Debian package checksec; it reads static-pie programs rightly).
# PIE=OFF, for a static program where the C library has no static-pie,
# wants it not position independent and its RELRO partial, which is all
# such a build can give: with no dynamic section there is no BIND_NOW to
# read, and no lazy binding for it to forbid.
#   cmake -DCHECKSEC=... -DPROGRAM=... [-DPIE=OFF] -P CheckHardening.cmake
cmake_minimum_required(VERSION 3.22)

if(NOT CHECKSEC)
    message(STATUS "checksec is not installed (Debian package checksec): not checked")
    return()
endif()
execute_process(
    COMMAND "${CHECKSEC}" "--file=${PROGRAM}" --format=json
    OUTPUT_VARIABLE report
    RESULT_VARIABLE status
)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "checksec could not read ${PROGRAM}")
endif()
message(STATUS "${report}")
set(faults "")
set(pie yes)
set(relro full)
if(DEFINED PIE AND NOT PIE)
    set(pie no)
    set(relro partial)
endif()
foreach(wanted IN ITEMS "relro\":\"${relro}" "canary\":\"yes" "nx\":\"yes" "pie\":\"${pie}")
    string(FIND "${report}" "\"${wanted}\"" at)
    if(at EQUAL -1)
        list(APPEND faults "${wanted}")
    endif()
endforeach()
if(faults)
    string(REPLACE "\":\"" " " faults "${faults}")
    message(FATAL_ERROR "${PROGRAM} is not hardened: wanted ${faults}")
endif()
