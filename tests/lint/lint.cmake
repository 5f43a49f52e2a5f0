# SPDX-License-Identifier: MIT
# bitmax_lint_test, for the lint.* tests here and for the clang-tidy test of
# each folder that checks its own files (assurance/bench/, assurance/fuzz/, assurance/exhaustive/),
# in builds that may have no tests/: the top CMakeLists.txt includes it.
option(BITMAX_LINT "Test the tree's files with each check of tests/lint/lint.sh" OFF)

# bitmax_lint_test(CHECK [FILES REGEX]): lint.CHECK runs tests/lint/lint.sh
# CHECK. FILES, for clang-tidy, picks this build's files to check from its
# compile database.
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
    set_tests_properties(lint.${check} PROPERTIES LABELS "lint;compiler-independent" SKIP_RETURN_CODE 77)
endfunction()
