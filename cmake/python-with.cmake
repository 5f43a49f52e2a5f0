# SPDX-License-Identifier: MIT
# bitmax_python_with(VAR MODULE): VAR is a Python 3 that imports MODULE, the
# one CMake found or else the system's /usr/bin/python3 (Debian's Python
# packages, python3-z3 or python3-clang-14, serve that one, which need not
# come first on the PATH); empty where neither does.
function(bitmax_python_with var module)
    set(found "")
    foreach(candidate "${Python3_EXECUTABLE}" /usr/bin/python3)
        execute_process(
            COMMAND "${candidate}" -c "import ${module}" RESULT_VARIABLE failed OUTPUT_QUIET ERROR_QUIET
        )
        if(NOT failed)
            set(found "${candidate}")
            break()
        endif()
    endforeach()
    set(${var} "${found}" PARENT_SCOPE)
endfunction()
