# SPDX-License-Identifier: MIT
# The one time every artifact records, so that two builds of the same source
# give the same bytes: SOURCE_DATE_EPOCH when set, else the last commit's
# time, else the time the source release recorded (its SOURCE_RELEASE file).
# Sets BITMAX_SOURCE_DATE_EPOCH (seconds since 1970, UTC) and, where known,
# BITMAX_SOURCE_COMMIT.
set(BITMAX_SOURCE_DATE_EPOCH "")
set(BITMAX_SOURCE_COMMIT "")
if(EXISTS "${PROJECT_SOURCE_DIR}/.git")
    find_package(Git QUIET)
    if(GIT_FOUND)
        execute_process(
            COMMAND "${GIT_EXECUTABLE}" log -1 --format=%ct%n%H
            WORKING_DIRECTORY "${PROJECT_SOURCE_DIR}"
            OUTPUT_VARIABLE commit
            OUTPUT_STRIP_TRAILING_WHITESPACE
            RESULT_VARIABLE status
            ERROR_QUIET
        )
        if(status EQUAL 0 AND commit MATCHES "^([0-9]+)\n([0-9a-f]+)$")
            set(BITMAX_SOURCE_DATE_EPOCH "${CMAKE_MATCH_1}")
            set(BITMAX_SOURCE_COMMIT "${CMAKE_MATCH_2}")
        endif()
        # A new commit or checkout configures again, so that a build of an
        # older tree never records the older commit.
        if(EXISTS "${PROJECT_SOURCE_DIR}/.git/logs/HEAD")
            set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/.git/logs/HEAD")
        endif()
    endif()
elseif(EXISTS "${PROJECT_SOURCE_DIR}/SOURCE_RELEASE")
    file(STRINGS "${PROJECT_SOURCE_DIR}/SOURCE_RELEASE" release)
    foreach(line IN LISTS release)
        if(line MATCHES "^commit ([0-9a-f]+)$")
            set(BITMAX_SOURCE_COMMIT "${CMAKE_MATCH_1}")
        elseif(line MATCHES "^date ([0-9]+)$")
            set(BITMAX_SOURCE_DATE_EPOCH "${CMAKE_MATCH_1}")
        endif()
    endforeach()
endif()
if(DEFINED ENV{SOURCE_DATE_EPOCH})
    set(BITMAX_SOURCE_DATE_EPOCH "$ENV{SOURCE_DATE_EPOCH}")
endif()
if(NOT BITMAX_SOURCE_DATE_EPOCH MATCHES "^[0-9]+$")
    # Neither git nor a release record: a tree copied by hand. Its builds
    # still work, with the time of configure.
    string(TIMESTAMP BITMAX_SOURCE_DATE_EPOCH "%s" UTC)
    message(STATUS "No SOURCE_DATE_EPOCH, commit or SOURCE_RELEASE: artifacts record the time of configure")
endif()
