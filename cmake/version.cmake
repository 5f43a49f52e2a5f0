# SPDX-License-Identifier: MIT
# The version the artifacts carry: project()'s when the commit is a
# release, and a snapshot after it while CHANGELOG.md's "Unreleased" section
# holds entries, so that two different builds never share a version:
#
#   1.1.0                          a release: nothing under "Unreleased"
#   1.1.0+git20261218.1a2b3c4      a snapshot: the commit's day (UTC) and
#                                  the first 7 digits of its hash
#
# dpkg and rpm both sort the snapshot after 1.1.0 and before any later
# release. Windows Installer wants three numbers, each compared only in
# its first three fields: X.Y.Z is X.Y.(1000 Z), and a snapshot X.Y.(1000 Z
# + D), D the days from the release's date to the commit's plus one, at
# most 999 (packaging/README.md).
#
# Included from CMakeLists.txt, it sets BITMAX_VERSION and
# BITMAX_MSI_VERSION; `cmake -P cmake/version.cmake` prints BITMAX_VERSION
# for the scripts of .ci/. The source release records its version in its
# SOURCE_RELEASE file, which wins over all else, as it has no .git.

# The day number of a date, its month and day in two digits: differences
# are days.
function(bitmax_day_number year month day result)
    math(EXPR month "1${month} - 100")
    math(EXPR day "1${day} - 100")
    if(month LESS_EQUAL 2)
        math(EXPR year "${year} - 1")
    endif()
    math(EXPR era "${year} / 400")
    math(EXPR year_of_era "${year} - ${era} * 400")
    if(month GREATER 2)
        math(EXPR shifted "${month} - 3")
    else()
        math(EXPR shifted "${month} + 9")
    endif()
    math(EXPR day_of_year "(153 * ${shifted} + 2) / 5 + ${day} - 1")
    math(EXPR day_of_era "${year_of_era} * 365 + ${year_of_era} / 4 - ${year_of_era} / 100 + ${day_of_year}")
    math(EXPR number "${era} * 146097 + ${day_of_era}")
    set(${result} ${number} PARENT_SCOPE)
endfunction()

# Sets VERSION_VAR and MSI_VAR for the tree at SOURCE_DIR, whose project()
# version is RELEASE.
function(bitmax_versions source_dir release version_var msi_var)
    set(changelog "")
    if(EXISTS "${source_dir}/CHANGELOG.md")
        file(READ "${source_dir}/CHANGELOG.md" changelog)
    endif()
    # "Unreleased" holds entries when a list item stands between its
    # heading and the next release's.
    set(unreleased "")
    string(FIND "${changelog}" "\n## Unreleased\n" start)
    if(start GREATER -1)
        math(EXPR start "${start} + 15")
        string(SUBSTRING "${changelog}" ${start} -1 unreleased)
        string(FIND "${unreleased}" "\n## " end)
        if(end GREATER -1)
            string(SUBSTRING "${unreleased}" 0 ${end} unreleased)
        endif()
    endif()
    set(release_date "")
    if(changelog MATCHES "\n## ${release} - ([0-9][0-9][0-9][0-9])-([0-9][0-9])-([0-9][0-9])\n")
        set(release_date ${CMAKE_MATCH_1} ${CMAKE_MATCH_2} ${CMAKE_MATCH_3})
    endif()

    set(recorded "")
    if(NOT EXISTS "${source_dir}/.git" AND EXISTS "${source_dir}/SOURCE_RELEASE")
        file(STRINGS "${source_dir}/SOURCE_RELEASE" record REGEX "^version ")
        if(record MATCHES "^version (.+)$")
            set(recorded "${CMAKE_MATCH_1}")
        endif()
    endif()

    if(recorded)
        set(version "${recorded}")
    elseif(NOT unreleased MATCHES "(^|\n)[-*] ")
        set(version "${release}")
    else()
        set(commit "")
        if(EXISTS "${source_dir}/.git")
            if(NOT GIT_EXECUTABLE)
                find_program(GIT_EXECUTABLE git)
            endif()
            if(GIT_EXECUTABLE)
                execute_process(
                    COMMAND "${GIT_EXECUTABLE}" log -1 --format=%ct%n%H
                    WORKING_DIRECTORY "${source_dir}"
                    OUTPUT_VARIABLE commit
                    OUTPUT_STRIP_TRAILING_WHITESPACE
                    ERROR_QUIET
                )
            endif()
        endif()
        if(commit MATCHES "^([0-9]+)\n([0-9a-f]+)$" AND NOT CMAKE_SCRIPT_MODE_FILE)
            # Another commit is another snapshot: configure again. In a
            # worktree .git is a file, and the log lies elsewhere.
            execute_process(
                COMMAND "${GIT_EXECUTABLE}" rev-parse --absolute-git-dir
                WORKING_DIRECTORY "${source_dir}"
                OUTPUT_VARIABLE git_dir
                OUTPUT_STRIP_TRAILING_WHITESPACE
                ERROR_QUIET
            )
            if(git_dir AND EXISTS "${git_dir}/logs/HEAD")
                set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${git_dir}/logs/HEAD")
            endif()
        endif()
        if(commit MATCHES "^([0-9]+)\n([0-9a-f]+)$")
            set(hash "${CMAKE_MATCH_2}")
            # The commit's day in UTC: string(TIMESTAMP) formats the time
            # SOURCE_DATE_EPOCH gives.
            set(saved "$ENV{SOURCE_DATE_EPOCH}")
            set(ENV{SOURCE_DATE_EPOCH} "${CMAKE_MATCH_1}")
            string(TIMESTAMP day "%Y%m%d" UTC)
            set(ENV{SOURCE_DATE_EPOCH} "${saved}")
            if(saved STREQUAL "")
                unset(ENV{SOURCE_DATE_EPOCH})
            endif()
            string(SUBSTRING "${hash}" 0 7 hash)
            set(version "${release}+git${day}.${hash}")
        else()
            # A tree copied by hand from a snapshot: still not the release.
            string(TIMESTAMP day "%Y%m%d" UTC)
            set(version "${release}+local${day}")
        endif()
    endif()

    # Windows Installer's three numbers (at most 255.255.65535).
    string(REGEX MATCH "^([0-9]+)\\.([0-9]+)\\.([0-9]+)" numbers "${version}")
    set(major ${CMAKE_MATCH_1})
    set(minor ${CMAKE_MATCH_2})
    math(EXPR build "${CMAKE_MATCH_3} * 1000")
    if(version MATCHES "^[0-9.]+\\+[a-z]+([0-9][0-9][0-9][0-9])([0-9][0-9])([0-9][0-9])")
        bitmax_day_number(${CMAKE_MATCH_1} ${CMAKE_MATCH_2} ${CMAKE_MATCH_3} snapshot_day)
        set(days 0)
        if(release_date)
            bitmax_day_number(${release_date} release_day)
            math(EXPR days "${snapshot_day} - ${release_day}")
        endif()
        if(days LESS 0)
            set(days 0)
        elseif(days GREATER 998)
            set(days 998)
        endif()
        math(EXPR build "${build} + ${days} + 1")
    endif()
    set(${version_var} "${version}" PARENT_SCOPE)
    set(${msi_var} "${major}.${minor}.${build}" PARENT_SCOPE)
endfunction()

if(CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE)
    cmake_path(GET CMAKE_CURRENT_LIST_DIR PARENT_PATH top)
    file(READ "${top}/CMakeLists.txt" lists)
    if(NOT lists MATCHES "project\\([^)]*VERSION ([0-9]+\\.[0-9]+\\.[0-9]+)")
        message(FATAL_ERROR "${top}/CMakeLists.txt: no VERSION X.Y.Z in project()")
    endif()
    bitmax_versions("${top}" "${CMAKE_MATCH_1}" version msi)
    execute_process(COMMAND "${CMAKE_COMMAND}" -E echo "${version}")
    return()
endif()

bitmax_versions("${PROJECT_SOURCE_DIR}" "${PROJECT_VERSION}" BITMAX_VERSION BITMAX_MSI_VERSION)
if(BITMAX_MSI_VERSION MATCHES "^([0-9]+)\\.([0-9]+)\\.([0-9]+)$"
   AND (CMAKE_MATCH_1 GREATER 255 OR CMAKE_MATCH_2 GREATER 255 OR CMAKE_MATCH_3 GREATER 65535)
)
    message(WARNING "${BITMAX_VERSION}: no Windows Installer version (${BITMAX_MSI_VERSION} is out of range)")
endif()
# Another entry under "Unreleased", or the release, configures again.
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/CHANGELOG.md")
if(NOT BITMAX_VERSION STREQUAL PROJECT_VERSION)
    message(STATUS "bitdemo-maxpow: a snapshot after ${PROJECT_VERSION}: the artifacts' version is ${BITMAX_VERSION}")
endif()
