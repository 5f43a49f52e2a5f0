# SPDX-License-Identifier: MIT
# Runs the mixed program (mixed_main.cpp) both ways and checks that each
# file kept the behaviour of its own build:
#   cmake -DPROGRAM=... [-DEMULATOR=...] -P mixed.cmake
function(run mode width)
    execute_process(
        COMMAND ${EMULATOR} "${PROGRAM}" ${mode} ${width}
        RESULT_VARIABLE status
        OUTPUT_VARIABLE out
        ERROR_VARIABLE err
    )
    # qemu-user reports the signal that ends its guest; that line is not
    # the program's.
    string(REGEX REPLACE "qemu: uncaught target signal[^\n]*\n?" "" err "${err}")
    set(status "${status}" PARENT_SCOPE)
    set(out "${out}" PARENT_SCOPE)
    set(err "${err}" PARENT_SCOPE)
endfunction()

function(expect what mode width want_status want_out want_err)
    run(${mode} ${width})
    if(NOT status STREQUAL want_status OR NOT out STREQUAL want_out OR NOT err STREQUAL want_err)
        message(
            FATAL_ERROR
                "${what} (${mode} ${width}):\n"
                "  status [${status}], expected [${want_status}]\n"
                "  stdout [${out}], expected [${want_out}]\n"
                "  stderr [${err}], expected [${want_err}]"
        )
    endif()
endfunction()

expect("the file built with exceptions converts" throws 3 0 "000\n" "")
expect("the file built without exceptions converts" aborts 3 0 "000\n" "")
expect("the file built with exceptions catches" throws -1 1 "std::invalid_argument: decToNBin: negative width\n" "")
expect("the file built without exceptions aborts" aborts -1 "Subprocess aborted" "" "decToNBin: negative width\n")
