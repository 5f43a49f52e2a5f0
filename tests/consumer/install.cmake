# SPDX-License-Identifier: MIT
# consumer.install: installs the build tree into PREFIX, where the consumer
# projects find it, and checks the install itself, which no consumer's
# build sees whole: every file is there, and the version file takes a
# 32-bit consumer.
#   cmake -DBUILD_DIR=... -DPREFIX=... -P install.cmake
cmake_minimum_required(VERSION 3.22)

function(install_into folder)
    execute_process(
        COMMAND "${CMAKE_COMMAND}" --install "${BUILD_DIR}" --prefix "${folder}" RESULT_VARIABLE status
                OUTPUT_VARIABLE out ERROR_VARIABLE out
    )
    if(NOT status EQUAL 0)
        message(FATAL_ERROR "cmake --install ${BUILD_DIR} --prefix ${folder}\nended with ${status}:\n${out}")
    endif()
endfunction()

# Checked in a folder of its own, empty before and removed after (kept if a
# check fails, to be looked at), so that no file of an earlier install can
# stand in for a missing one. PREFIX is then updated in place: files there
# and unchanged stay untouched, for any consumer that reads them meanwhile
# (the fault pass runs tests side by side, with no fixtures).
string(RANDOM LENGTH 8 scratch)
set(scratch "${PREFIX}-check-${scratch}")
install_into("${scratch}")
foreach(
    file IN
    ITEMS include/bitdemo/binLib.h
          include/maxpow/citireLib.h
          share/bitdemo-maxpow/bitdemo-maxpow-config.cmake
          share/bitdemo-maxpow/bitdemo-maxpow-config-version.cmake
          share/bitdemo-maxpow/bitdemo-maxpow-targets.cmake
          share/bitdemo-maxpow/bitdemo-maxpow-module.cmake
          share/bitdemo-maxpow/bitdemo_maxpow.cppm
          share/pkgconfig/bitdemo-maxpow.pc
)
    if(NOT EXISTS "${scratch}/${file}")
        message(FATAL_ERROR "${file} is not installed")
    endif()
endforeach()
# The headers are the same for every architecture: a 32-bit consumer
# takes the package too.
set(PACKAGE_FIND_VERSION 1.0)
set(PACKAGE_FIND_VERSION_MAJOR 1)
set(CMAKE_SIZEOF_VOID_P 4)
include("${scratch}/share/bitdemo-maxpow/bitdemo-maxpow-config-version.cmake")
if(NOT PACKAGE_VERSION_COMPATIBLE OR PACKAGE_VERSION_UNSUITABLE)
    message(FATAL_ERROR "a 32-bit consumer asking for 1.0 is refused")
endif()
file(REMOVE_RECURSE "${scratch}")
install_into("${PREFIX}")
message(STATUS "installed in ${PREFIX}, where a 32-bit consumer takes the package")
