# SPDX-License-Identifier: MIT
# Fails unless a Linux program is hardened as shipped: position independent,
# full RELRO, a stack canary and a non-executable stack, as checksec reads
# them (Debian package checksec; it reads static-pie programs rightly).
# PIE=OFF, for a static program where the C library has no static-pie,
# wants it not position independent and its RELRO partial, which is all
# such a build can give: with no dynamic section there is no BIND_NOW to
# read, and no lazy binding for it to forbid.
# With READELF, OBJECTS (the program's objects, joined by |) and FEATURE (the
# control-flow marking readelf -n shows, such as "x86 feature: IBT, SHSTK"):
# each object carries the marking, as its flag took effect, and the program
# none, as packaging/README.md says: the linker keeps a marking only when
# every input has it, and the C library's start files have none.
#   cmake -DCHECKSEC=... -DPROGRAM=... [-DPIE=OFF] [-DREADELF=... -DOBJECTS=... -DFEATURE=...]
#         -P CheckHardening.cmake
cmake_minimum_required(VERSION 3.22)

if(READELF)
    string(REPLACE "|" ";" objects "${OBJECTS}")
    foreach(file IN LISTS objects PROGRAM)
        execute_process(
            COMMAND "${READELF}" -n "${file}"
            OUTPUT_VARIABLE notes
            RESULT_VARIABLE status
        )
        if(NOT status EQUAL 0)
            message(FATAL_ERROR "${READELF} -n could not read ${file}")
        endif()
        string(FIND "${notes}" "${FEATURE}" at)
        if(file STREQUAL PROGRAM AND NOT at EQUAL -1)
            message(FATAL_ERROR "${PROGRAM} carries \"${FEATURE}\", which packaging/README.md (Hardened) "
                                "says no program does: the document is to be brought up to date")
        elseif(NOT file STREQUAL PROGRAM AND at EQUAL -1)
            message(FATAL_ERROR "${file} lacks \"${FEATURE}\": its flag did not take effect")
        endif()
    endforeach()
endif()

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
