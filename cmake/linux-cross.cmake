# SPDX-License-Identifier: MIT
# Cross-builds for another Linux machine with Debian's cross compilers
# (package g++-TRIPLE) and runs the tests under qemu-user. Included by a
# toolchain file that sets `triple` and CMAKE_SYSTEM_PROCESSOR first.
set(CMAKE_SYSTEM_NAME Linux)

set(CMAKE_C_COMPILER ${triple}-gcc)
set(CMAKE_CXX_COMPILER ${triple}-g++)

set(CMAKE_FIND_ROOT_PATH /usr/${triple})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# The target's own loader and libraries, for whatever is not linked
# statically.
find_program(BITMAX_QEMU NAMES qemu-${qemu_name}-static qemu-${qemu_name})
if(NOT BITMAX_QEMU)
    message(FATAL_ERROR "The tests need qemu-${qemu_name}: install the package qemu-user")
endif()
set(CMAKE_CROSSCOMPILING_EMULATOR "${BITMAX_QEMU};-L;/usr/${triple}")
