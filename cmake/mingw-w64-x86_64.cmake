# SPDX-License-Identifier: MIT
# Cross-builds 64-bit Windows programs with MinGW-w64 (Debian package
# g++-mingw-w64-x86-64) and runs them under Wine for the tests.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(triple x86_64-w64-mingw32)
# The posix thread model: GoogleTest needs std::mutex.
set(CMAKE_C_COMPILER ${triple}-gcc-posix)
set(CMAKE_CXX_COMPILER ${triple}-g++-posix)
set(CMAKE_RC_COMPILER ${triple}-windres)

# Hardening beyond what the linker gives by default (ASLR with high entropy,
# DEP): a canary on every function with a local array or an address taken,
# and the checked string and stdio functions. Both come from libssp, linked
# statically; it takes the canary from CryptGenRandom, in ADVAPI32.dll,
# which every Windows has (MinGW-w64 11 and later take it from msvcrt.dll).
# MinGW-w64's headers know levels 1 and 2 of _FORTIFY_SOURCE only.
set(CMAKE_CXX_FLAGS_INIT "-fstack-protector-strong -D_FORTIFY_SOURCE=2")
# No link time in the PE header (the field stays 0): two links of the same
# objects give the same bytes whenever they run, with any generator, and
# need nothing in the link step's environment. The copies CPack ships are
# stripped, and strip writes SOURCE_DATE_EPOCH there instead, which
# cmake/cpack-components.cmake sets.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-Wl,--no-insert-timestamp")

set(CMAKE_FIND_ROOT_PATH /usr/${triple})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Without Wine every test would fail, one by one, long after configure.
find_program(BITMAX_WINE NAMES wine64 wine)
if(NOT BITMAX_WINE)
    message(FATAL_ERROR "The tests need Wine: install the package wine")
endif()
set(CMAKE_CROSSCOMPILING_EMULATOR "${BITMAX_WINE}")
