# SPDX-License-Identifier: MIT
# What the consumer.* tests ask of a consumer project, this folder's and
# module/, once it has its program `consumer`.

# Asked to, find_package must have taken the package just installed, not
# one of the system's.
set(BITDEMO_MAXPOW_EXPECTED_DIR "" CACHE PATH "Where find_package must find bitdemo-maxpow; empty: anywhere")
if(BITDEMO_MAXPOW_EXPECTED_DIR AND NOT bitdemo-maxpow_DIR STREQUAL BITDEMO_MAXPOW_EXPECTED_DIR)
    message(FATAL_ERROR "find_package took ${bitdemo-maxpow_DIR}, not ${BITDEMO_MAXPOW_EXPECTED_DIR}")
endif()

# Taken in by add_subdirectory, the project's CPack settings must not become
# the consumer's. The test starts from an empty build folder.
if(BITDEMO_MAXPOW_SOURCE_DIR AND EXISTS "${CMAKE_BINARY_DIR}/CPackConfig.cmake")
    message(FATAL_ERROR "the subproject wrote CPack settings for its parent")
endif()

# The program writes what it should.
enable_testing()
add_test(NAME runs COMMAND "${CMAKE_COMMAND}" "-DPROGRAM=$<TARGET_FILE:consumer>" -P "${CMAKE_CURRENT_LIST_DIR}/runs.cmake")
