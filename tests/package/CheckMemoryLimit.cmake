# SPDX-License-Identifier: MIT
# What a program does under a memory limit (ulimit -v), as its manual page
# promises: a limit too small for it ends it with a non-zero status, by a
# signal or with a message, and never passes a short or missing output off
# as success; under a limit large enough it runs as usual. Where each limit
# falls depends on the kernel, the loader and the C library, so the limits
# are stepped through and every outcome is held to that promise alone.
#   cmake -DSHELL=/bin/sh -DPROGRAM=... -DLARGEST=KiB -P CheckMemoryLimit.cmake
cmake_minimum_required(VERSION 3.22)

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
if(NOT status STREQUAL "0")
    message(FATAL_ERROR "${PROGRAM} without a limit: status [${status}], stderr [${err}]")
endif()
set(usual_out "${out}")
set(failed 0)
set(ran 0)
set(last "")
foreach(limit RANGE 256 ${LARGEST} 16)
    run(${limit})
    if(status STREQUAL "0")
        if(NOT out STREQUAL usual_out OR NOT err STREQUAL "")
            message(FATAL_ERROR "${PROGRAM} under ${limit} KiB reported success with stdout [${out}], stderr [${err}]")
        endif()
        math(EXPR ran "${ran} + 1")
        set(outcome "runs as usual")
    else()
        math(EXPR failed "${failed} + 1")
        set(outcome "ends with status [${status}]")
    endif()
    if(NOT outcome STREQUAL last)
        message(STATUS "from ${limit} KiB: ${outcome}")
        set(last "${outcome}")
    endif()
endforeach()
# Both sides of the promise must have been met, or the steps missed them.
if(failed EQUAL 0 OR NOT last STREQUAL "runs as usual")
    message(FATAL_ERROR "${PROGRAM} must fail under 256 KiB and run under ${LARGEST} KiB")
endif()
