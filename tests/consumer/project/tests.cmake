# SPDX-License-Identifier: MIT
# What the consumer.* tests ask of a consumer project, this folder's and
# module/, which include this just after project(): the checks below once
# the project is configured, and its program's test.

set(BITDEMO_MAXPOW_EXPECTED_DIR "" CACHE PATH "Where find_package must find bitdemo-maxpow; empty: anywhere")
# Left by an earlier configure, it would fail this one.
file(REMOVE "${CMAKE_BINARY_DIR}/CPackConfig.cmake")

function(bitdemo_maxpow_consumer_checks)
    # Asked to, find_package must have taken the package just installed, not
    # one of the system's.
    if(BITDEMO_MAXPOW_EXPECTED_DIR AND NOT bitdemo-maxpow_DIR STREQUAL BITDEMO_MAXPOW_EXPECTED_DIR)
        message(FATAL_ERROR "find_package took ${bitdemo-maxpow_DIR}, not ${BITDEMO_MAXPOW_EXPECTED_DIR}")
    endif()
    # Taken in from its sources, the project's CPack settings must not
    # become the consumer's.
    if((BITDEMO_MAXPOW_SOURCE_DIR OR BITDEMO_MAXPOW_FETCH_DIR) AND EXISTS "${CMAKE_BINARY_DIR}/CPackConfig.cmake")
        message(FATAL_ERROR "the subproject wrote CPack settings for its parent")
    endif()
endfunction()
cmake_language(DEFER CALL bitdemo_maxpow_consumer_checks)

# The program writes what it should.
enable_testing()
add_test(NAME runs COMMAND "${CMAKE_COMMAND}" "-DPROGRAM=$<TARGET_FILE:consumer>" -P "${CMAKE_CURRENT_LIST_DIR}/runs.cmake")
