# SPDX-License-Identifier: MIT
# Releases anyone can rebuild bit for bit: after each CPack generator,
# cmake/cpack-release.cmake rewrites the archives and .deb files with
# fixed metadata, writes the source release (BITMAX_SOURCE_RELEASE), the
# record of the toolchain (.buildinfo) and SHA256SUMS over the folder.
# Needs BITMAX_SOURCE_DATE_EPOCH (cmake/source-date-epoch.cmake).

option(BITMAX_SOURCE_RELEASE "Make the source release beside the packages (from a git checkout)" OFF)

find_package(Python3 3.9 QUIET COMPONENTS Interpreter)
if(Python3_FOUND)
    set(CPACK_BITMAX_PYTHON "${Python3_EXECUTABLE}")
else()
    set(CPACK_BITMAX_PYTHON "")
    message(STATUS "No Python 3.9: packages keep CPack's own metadata, not reproducible, and have no SHA256SUMS")
endif()
set(CPACK_BITMAX_RELEASE_TOOL "${PROJECT_SOURCE_DIR}/packaging/release.py")
set(CPACK_BITMAX_SOURCE_DATE_EPOCH "${BITMAX_SOURCE_DATE_EPOCH}")
set(CPACK_BITMAX_SOURCE_DIR "${PROJECT_SOURCE_DIR}")
set(CPACK_BITMAX_SOURCE_COMMIT "${BITMAX_SOURCE_COMMIT}")
set(CPACK_BITMAX_SOURCE_NAME "${PROJECT_NAME}-${BITMAX_VERSION}")
set(CPACK_BITMAX_SOURCE_RELEASE ${BITMAX_SOURCE_RELEASE})
if(BITMAX_SOURCE_RELEASE AND NOT BITMAX_SOURCE_COMMIT)
    message(STATUS "Not a git checkout: no source release is made")
    set(CPACK_BITMAX_SOURCE_RELEASE OFF)
endif()
set(CPACK_POST_BUILD_SCRIPTS "${PROJECT_SOURCE_DIR}/cmake/cpack-release.cmake")

# The toolchain, as Debian's .buildinfo records it: what a rebuild needs to
# give the same bytes. Versions come from the tools themselves and, where
# the Debian package that holds them is known, from dpkg.
find_program(BITMAX_DPKG_QUERY dpkg-query)
# The version is the first line the command prints, or ARGN where given.
function(bitmax_tool_line label command owner result)
    set(line "${ARGN}")
    if(command)
        execute_process(
            COMMAND ${command}
            OUTPUT_VARIABLE output
            ERROR_QUIET
            RESULT_VARIABLE status
        )
        if(status EQUAL 0)
            string(REGEX MATCH "^[^\n]*" line "${output}")
        endif()
    endif()
    if(owner AND BITMAX_DPKG_QUERY)
        file(REAL_PATH "${owner}" owner)
        execute_process(
            COMMAND "${BITMAX_DPKG_QUERY}" -S "${owner}"
            OUTPUT_VARIABLE package
            ERROR_QUIET
            RESULT_VARIABLE status
        )
        if(status EQUAL 0 AND package MATCHES "^([^:,]+)(:[^:]+)?: ")
            set(package "${CMAKE_MATCH_1}")
            execute_process(COMMAND "${BITMAX_DPKG_QUERY}" -W "-f=\${Version}" "${package}" OUTPUT_VARIABLE version)
            string(APPEND line " (Debian package ${package} ${version})")
        endif()
    endif()
    set(${result} "${label}: ${line}\n" PARENT_SCOPE)
endfunction()

# By CMake's name for it: the first line of --version names the command as
# it was called (c++, g++), which says nothing of the compiler.
bitmax_tool_line(
    "C++ compiler" "" "${CMAKE_CXX_COMPILER}" compiler_line "${CMAKE_CXX_COMPILER_ID} ${CMAKE_CXX_COMPILER_VERSION}"
)
bitmax_tool_line("Linker" "${CMAKE_LINKER};--version" "${CMAKE_LINKER}" linker_line)
bitmax_tool_line("CMake" "${CMAKE_COMMAND};--version" "${CMAKE_COMMAND}" cmake_line)
if(CMAKE_SYSTEM_NAME STREQUAL "Linux" AND NOT CMAKE_CROSSCOMPILING)
    find_file(bitmax_stdio_h stdio.h PATHS /usr/include NO_DEFAULT_PATH)
    bitmax_tool_line("C library" "ldd;--version" "${bitmax_stdio_h}" libc_line)
elseif(BITMAX_DEBIAN_ARCH)
    # The cross compiler's own C library, as dpkg names its package.
    find_file(bitmax_stdio_h stdio.h PATHS "${CMAKE_FIND_ROOT_PATH}/include" NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
    bitmax_tool_line("C library" "" "${bitmax_stdio_h}" libc_line "glibc")
elseif(WIN32)
    find_file(bitmax_stdio_h stdio.h)
    bitmax_tool_line("C library headers" "" "${bitmax_stdio_h}" libc_line)
else()
    set(libc_line "")
endif()
# A cross-built .deb's Depends come from the target's libraries installed
# here (dpkg-shlibdeps reads their symbols files): every package of that
# architecture, with its version.
set(shlibs_line "")
if(BITMAX_LINUX_PACKAGES AND BITMAX_DEBIAN_ARCH AND BITMAX_DPKG_QUERY)
    execute_process(
        COMMAND "${BITMAX_DPKG_QUERY}" -W "-f=\${Package}:\${Architecture} \${Version}\n"
        OUTPUT_VARIABLE installed
        ERROR_QUIET
    )
    string(REGEX MATCHALL "[^\n]+:${BITMAX_DEBIAN_ARCH} [^\n]+" installed "${installed}")
    list(SORT installed)
    list(JOIN installed ", " installed)
    set(shlibs_line "Depends read from: ${installed}\n")
endif()
# On Windows the toolchain file's flags harden the programs, not the option.
set(options "BITMAX_STATIC=${BITMAX_STATIC}")
if(NOT WIN32)
    string(APPEND options " BITMAX_HARDENED=${BITMAX_HARDENED}")
endif()
string(TOUPPER "${CMAKE_BUILD_TYPE}" build_type)
string(STRIP "${CMAKE_CXX_FLAGS} ${CMAKE_CXX_FLAGS_${build_type}}" cxx_flags)
string(STRIP "${CMAKE_EXE_LINKER_FLAGS} ${CMAKE_EXE_LINKER_FLAGS_${build_type}}" linker_flags)
set(BITMAX_BUILDINFO "${PROJECT_BINARY_DIR}/bitdemo-maxpow.buildinfo")
file(
    WRITE "${BITMAX_BUILDINFO}"
    "Source: ${PROJECT_NAME}\n"
    "Version: ${BITMAX_VERSION}\n"
    "Commit: ${BITMAX_SOURCE_COMMIT}\n"
    "Source-Date-Epoch: ${BITMAX_SOURCE_DATE_EPOCH}\n"
    "Host: ${CMAKE_SYSTEM_NAME} ${CMAKE_SYSTEM_PROCESSOR}\n"
    "Build-Type: ${CMAKE_BUILD_TYPE}\n"
    "Options: ${options}\n"
    "C++ flags: ${cxx_flags}\n"
    "Linker flags: ${linker_flags}\n"
    "${compiler_line}${linker_line}${libc_line}${shlibs_line}${cmake_line}"
)
set(CPACK_BITMAX_BUILDINFO "${BITMAX_BUILDINFO}")
if(BITMAX_LINUX_PACKAGES)
    # Named as Debian names the .buildinfo of its packages.
    set(CPACK_BITMAX_BUILDINFO_NAME "${PROJECT_NAME}_${BITMAX_VERSION}_${deb_arch}.buildinfo")
else()
    set(CPACK_BITMAX_BUILDINFO_NAME "${CPACK_PACKAGE_FILE_NAME}.buildinfo")
endif()
