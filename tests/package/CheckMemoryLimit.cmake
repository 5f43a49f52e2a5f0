# SPDX-License-Identifier: MIT
# What a statically linked program does under a memory limit (ulimit -v)
# too small for it, as its manual page says: below the limit it needs, the
# C library's start-up ends it with SIGSEGV, or, in a band where glibc
# cannot place its thread-local storage, with "Fatal glibc error: Cannot
# allocate TLS block" and status 127; from that limit up it runs as usual.
#   cmake -DSHELL=/bin/sh -DPROGRAM=... -P CheckMemoryLimit.cmake
cmake_minimum_required(VERSION 3.22)

set(tls_line "Fatal glibc error: Cannot allocate TLS block\n")
set(input "${CMAKE_CURRENT_BINARY_DIR}/memory-limit-input")
file(WRITE "${input}" "3 4\n")

function(run limit)
    set(command "${SHELL}" -c "ulimit -v \"$1\" && exec \"$2\"" sh ${limit} "${PROGRAM}")
    if(limit STREQUAL "unlimited")
        set(command "${PROGRAM}")
    endif()
    execute_process(
        COMMAND ${command}
        INPUT_FILE "${input}"
        RESULT_VARIABLE status
        OUTPUT_VARIABLE out
        ERROR_VARIABLE err
    )
    set(status "${status}" PARENT_SCOPE)
    set(out "${out}" PARENT_SCOPE)
    set(err "${err}" PARENT_SCOPE)
endfunction()

run(unlimited)
set(usual_out "${out}")
set(seen "")
set(runs OFF)
foreach(limit RANGE 256 2048 8)
    run(${limit})
    if(status STREQUAL "0" AND out STREQUAL usual_out AND err STREQUAL "")
        set(outcome runs)
        set(runs ON)
    elseif(runs)
        message(FATAL_ERROR "${PROGRAM} ran under ${limit} KiB less one step, but not under ${limit} KiB: ${status} ${err}")
    elseif(status STREQUAL "Segmentation fault" AND out STREQUAL "" AND err STREQUAL "")
        set(outcome SIGSEGV)
    elseif(status STREQUAL "127" AND out STREQUAL "" AND err STREQUAL tls_line)
        set(outcome TLS)
    else()
        message(FATAL_ERROR "${PROGRAM} under ${limit} KiB: status [${status}], stdout [${out}], stderr [${err}]")
    endif()
    if(NOT outcome IN_LIST seen)
        message(STATUS "from ${limit} KiB: ${outcome}")
        list(APPEND seen ${outcome})
    endif()
endforeach()
foreach(outcome IN ITEMS SIGSEGV TLS runs)
    if(NOT outcome IN_LIST seen)
        message(FATAL_ERROR "${PROGRAM} never met the outcome ${outcome} that its manual page names")
    endif()
endforeach()
