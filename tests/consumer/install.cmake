# SPDX-License-Identifier: MIT
# consumer.install: installs the build tree into PREFIX, where the consumer
# projects find it, and checks the install itself, which no consumer's
# build sees whole: every file is there, each component alone installs
# its own files (the programs' their licence too), and the version file
# takes a 32-bit consumer.
#   cmake -DBUILD_DIR=... -DPREFIX=... -P install.cmake
cmake_minimum_required(VERSION 3.22)

# install_into(FOLDER [--component NAME])
function(install_into folder)
    execute_process(
        COMMAND "${CMAKE_COMMAND}" --install "${BUILD_DIR}" --prefix "${folder}" ${ARGN} RESULT_VARIABLE status
                OUTPUT_VARIABLE out ERROR_VARIABLE out
    )
    if(NOT status EQUAL 0)
        message(FATAL_ERROR "cmake --install ${BUILD_DIR} --prefix ${folder} ${ARGN}\nended with ${status}:\n${out}")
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

# Each component alone installs its files and no other: the programs'
# carry their licence, as the README's install of them alone promises.
set(programs
    bin/bitdemo
    bin/maxpow
    share/doc/bitdemo-maxpow/LICENSE
    share/doc/bitdemo-maxpow/README.md
    share/man/man1/bitdemo.1.gz
    share/man/man1/maxpow.1.gz
)
set(dev
    include/bitdemo/binLib.h
    include/maxpow/citireLib.h
    share/bitdemo-maxpow/bitdemo-maxpow-config-version.cmake
    share/bitdemo-maxpow/bitdemo-maxpow-config.cmake
    share/bitdemo-maxpow/bitdemo-maxpow-module.cmake
    share/bitdemo-maxpow/bitdemo-maxpow-targets.cmake
    share/bitdemo-maxpow/bitdemo_maxpow.cppm
    share/pkgconfig/bitdemo-maxpow.pc
)
foreach(component IN ITEMS programs dev)
    set(folder "${scratch}-${component}")
    install_into("${folder}" --component ${component})
    file(GLOB_RECURSE installed LIST_DIRECTORIES false RELATIVE "${folder}" "${folder}/*")
    list(SORT installed)
    if(NOT installed STREQUAL ${component})
        string(REPLACE ";" "\n  " installed "${installed}")
        string(REPLACE ";" "\n  " wanted "${${component}}")
        message(FATAL_ERROR "--component ${component} installs\n  ${installed}\ninstead of\n  ${wanted}")
    endif()
    file(REMOVE_RECURSE "${folder}")
endforeach()

install_into("${PREFIX}")
message(STATUS "installed in ${PREFIX}, where a 32-bit consumer takes the package")
