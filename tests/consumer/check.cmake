# SPDX-License-Identifier: MIT
# Builds and runs the consumer project one way, as a test:
#   cmake -DMODE=M -DSOURCE_DIR=... -DBUILD_DIR=... -DWORK=... -DPREFIX=...
#         -DGENERATOR=... -DMAKE_PROGRAM=... -DCXX=... [-DPKG_CONFIG=...] -P check.cmake
# M is install (the build tree into PREFIX, a fixture for the others),
# find_package, add_subdirectory, pkg-config or too-new (find_package
# asking for 2.0 must fail); module-find_package and
# module-add_subdirectory build the project that imports the C++20 module
# (project/module/), and module-off checks that find_package asking for
# the module fails, saying why, where the consumer turns it off. Each run
# starts from an empty WORK.
cmake_minimum_required(VERSION 3.22)

set(consumer "${CMAKE_CURRENT_LIST_DIR}/project")
set(input "58 -58\n2147483647\n")
set(expected
    "00111010 0000000000000000000000000000000000111010\n"
    "11000110 1111111111111111111111111111111111000110\n"
    "11111111 0000000001111111111111111111111111111111\n"
)
string(JOIN "" expected ${expected})

function(run)
    execute_process(COMMAND ${ARGN} RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE out)
    if(NOT status EQUAL 0)
        string(JOIN " " command ${ARGN})
        message(FATAL_ERROR "${command}\nended with ${status}:\n${out}")
    endif()
endfunction()

# Runs the consumer on the input and compares what it writes.
function(check_runs program)
    file(WRITE "${WORK}/input.txt" "${input}")
    execute_process(
        COMMAND "${program}" INPUT_FILE "${WORK}/input.txt" RESULT_VARIABLE status OUTPUT_VARIABLE out
    )
    if(NOT status EQUAL 0 OR NOT out STREQUAL expected)
        message(FATAL_ERROR "${program} ended with ${status} and wrote\n${out}\ninstead of\n${expected}")
    endif()
    message(STATUS "the consumer runs and writes what it should")
endfunction()

# The project that imports the module, or the one that includes the headers.
if(MODE MATCHES "^module-")
    set(project "${consumer}/module")
else()
    set(project "${consumer}")
endif()

function(configure)
    run("${CMAKE_COMMAND}" -S "${project}" -B "${WORK}/build" -G "${GENERATOR}"
        "-DCMAKE_MAKE_PROGRAM=${MAKE_PROGRAM}" "-DCMAKE_CXX_COMPILER=${CXX}" ${ARGN}
    )
endfunction()

function(build_and_run)
    run("${CMAKE_COMMAND}" --build "${WORK}/build")
    check_runs("${WORK}/build/consumer")
endfunction()

file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")

if(MODE STREQUAL "install")
    file(REMOVE_RECURSE "${PREFIX}")
    run("${CMAKE_COMMAND}" --install "${BUILD_DIR}" --prefix "${PREFIX}")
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
        if(NOT EXISTS "${PREFIX}/${file}")
            message(FATAL_ERROR "${file} is not installed")
        endif()
    endforeach()
    # The headers are the same for every architecture: a 32-bit consumer
    # takes the package too.
    set(PACKAGE_FIND_VERSION 1.0)
    set(PACKAGE_FIND_VERSION_MAJOR 1)
    set(CMAKE_SIZEOF_VOID_P 4)
    include("${PREFIX}/share/bitdemo-maxpow/bitdemo-maxpow-config-version.cmake")
    if(NOT PACKAGE_VERSION_COMPATIBLE OR PACKAGE_VERSION_UNSUITABLE)
        message(FATAL_ERROR "a 32-bit consumer asking for 1.0 is refused")
    endif()
    message(STATUS "installed in ${PREFIX}, where a 32-bit consumer takes the package")
elseif(MODE STREQUAL "find_package" OR MODE STREQUAL "module-find_package")
    configure("-DCMAKE_PREFIX_PATH=${PREFIX}")
    # The package found must be the one just installed, not one of the system.
    file(STRINGS "${WORK}/build/CMakeCache.txt" found REGEX "^bitdemo-maxpow_DIR:")
    if(NOT found STREQUAL "bitdemo-maxpow_DIR:PATH=${PREFIX}/share/bitdemo-maxpow")
        message(FATAL_ERROR "find_package took ${found}")
    endif()
    build_and_run()
elseif(MODE STREQUAL "add_subdirectory" OR MODE STREQUAL "module-add_subdirectory")
    # As on a machine with a compiler and nothing else.
    configure(
        "-DBITDEMO_MAXPOW_SOURCE_DIR=${SOURCE_DIR}" -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON
        -DCMAKE_DISABLE_FIND_PACKAGE_Python3=ON -DCMAKE_DISABLE_FIND_PACKAGE_benchmark=ON
        "-DBITMAX_GTEST_SOURCE_DIR=${WORK}/no-googletest"
    )
    # The project's CPack settings must not become the consumer's.
    if(EXISTS "${WORK}/build/CPackConfig.cmake")
        message(FATAL_ERROR "the subproject wrote CPack settings for its parent")
    endif()
    build_and_run()
elseif(MODE STREQUAL "pkg-config")
    set(ENV{PKG_CONFIG_LIBDIR} "${PREFIX}/share/pkgconfig")
    set(ENV{PKG_CONFIG_PATH} "")
    execute_process(
        COMMAND "${PKG_CONFIG}" --cflags bitdemo-maxpow RESULT_VARIABLE status OUTPUT_VARIABLE cflags
                OUTPUT_STRIP_TRAILING_WHITESPACE
    )
    if(NOT status EQUAL 0 OR NOT cflags MATCHES "^-I.*/include$")
        message(FATAL_ERROR "pkg-config --cflags bitdemo-maxpow ended with ${status}: ${cflags}")
    endif()
    separate_arguments(cflags UNIX_COMMAND "${cflags}")
    run("${CXX}" -std=c++20 -Wall -Wextra -Wpedantic -Werror ${cflags} "${consumer}/main.cpp" -o
        "${WORK}/consumer"
    )
    check_runs("${WORK}/consumer")
elseif(MODE STREQUAL "too-new")
    execute_process(
        COMMAND
            "${CMAKE_COMMAND}" -S "${consumer}" -B "${WORK}/build" -G "${GENERATOR}"
            "-DCMAKE_MAKE_PROGRAM=${MAKE_PROGRAM}" "-DCMAKE_CXX_COMPILER=${CXX}" "-DCMAKE_PREFIX_PATH=${PREFIX}"
            -DBITDEMO_MAXPOW_VERSION=2.0
        RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE out
    )
    if(status EQUAL 0 OR NOT out MATCHES "compatible with requested version \"2\\.0\"")
        message(FATAL_ERROR "find_package(bitdemo-maxpow 2.0) did not fail as it should:\n${out}")
    endif()
    message(STATUS "find_package(bitdemo-maxpow 2.0) fails")
elseif(MODE STREQUAL "module-off")
    execute_process(
        COMMAND
            "${CMAKE_COMMAND}" -S "${project}" -B "${WORK}/build" -G "${GENERATOR}"
            "-DCMAKE_MAKE_PROGRAM=${MAKE_PROGRAM}" "-DCMAKE_CXX_COMPILER=${CXX}" "-DCMAKE_PREFIX_PATH=${PREFIX}"
            -DBITMAX_MODULE=OFF
        RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE out
    )
    if(status EQUAL 0 OR NOT out MATCHES "the C\\+\\+20 module cannot be built here: BITMAX_MODULE is OFF")
        message(FATAL_ERROR "find_package(bitdemo-maxpow COMPONENTS module) did not fail as it should:\n${out}")
    endif()
    message(STATUS "find_package(bitdemo-maxpow COMPONENTS module) fails where the module is off")
else()
    message(FATAL_ERROR "unknown MODE ${MODE}")
endif()
