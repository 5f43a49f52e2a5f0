# SPDX-License-Identifier: MIT
# lint.CHECK tests, run by tests/lint/lint.sh; the presets that check their
# own files ask for them.
option(BITMAX_LINT "Test the tree's files: licence lines, formatting, scripts, clang-tidy" OFF)

# bitmax_lint_test(CHECK [FILES REGEX]): FILES, for clang-tidy, picks this
# build's files to check from its compile database.
function(bitmax_lint_test check)
    cmake_parse_arguments(PARSE_ARGV 1 arg "" "FILES" "")
    if(NOT BITMAX_LINT)
        return()
    endif()
    set(arguments)
    if(check STREQUAL "clang-tidy")
        set(arguments "${CMAKE_BINARY_DIR}" "${arg_FILES}")
    endif()
    add_test(NAME lint.${check} COMMAND bash "${PROJECT_SOURCE_DIR}/tests/lint/lint.sh" ${check} ${arguments})
    set_tests_properties(lint.${check} PROPERTIES LABELS lint SKIP_RETURN_CODE 77)
endfunction()
