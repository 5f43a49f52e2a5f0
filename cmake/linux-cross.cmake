# SPDX-License-Identifier: MIT
# Cross-builds for another Debian architecture, BITMAX_DEBIAN_ARCH (set by
# the preset), with Debian's cross compilers (package g++-TRIPLE), and runs
# the tests under qemu-user.
set(CMAKE_SYSTEM_NAME Linux)

# Debian's name; the GNU triple; CMAKE_SYSTEM_PROCESSOR, which names the
# archive (armel and armhf told apart); qemu-user's name; what the
# architecture's tests catch. A row is all an architecture needs: its
# presets in cmake/presets/cross.json are written from this table by
# python3 -m tests.support.presets --write (no ';' in a row), and CI runs them all.
set(bitmax_debian_architectures
    "arm64 aarch64-linux-gnu aarch64 aarch64 64-bit ARM: catches signed-char assumptions (char is unsigned there)"
    "armel arm-linux-gnueabi armel arm 32-bit ARM, soft-float (ARMv5): unsigned char and 32-bit sizes on the oldest ARM Debian has"
    "armhf arm-linux-gnueabihf armhf arm 32-bit ARM, hard-float (ARMv7): unsigned char and 32-bit sizes"
    "i386 i686-linux-gnu i686 i386 32-bit x86: catches 64-bit size_t assumptions"
    "mips64el mips64el-linux-gnuabi64 mips64el mips64el 64-bit little-endian MIPS: no unaligned loads, and another ABI (N64)"
    "mipsel mipsel-linux-gnu mipsel mipsel 32-bit little-endian MIPS: no unaligned loads, and 32-bit sizes"
    "ppc64el powerpc64le-linux-gnu ppc64le ppc64le 64-bit little-endian POWER: unsigned char, and another ABI"
    "riscv64 riscv64-linux-gnu riscv64 riscv64 64-bit RISC-V: another instruction set and ABI"
    "s390x s390x-linux-gnu s390x s390x Big-endian 64-bit IBM Z: catches byte-order assumptions"
)
# The projects of try_compile read this file again, and need the choice too.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES BITMAX_DEBIAN_ARCH)
set(triple "")
foreach(row IN LISTS bitmax_debian_architectures)
    string(REPLACE " " ";" row "${row}")
    list(GET row 0 arch)
    if(arch STREQUAL BITMAX_DEBIAN_ARCH)
        list(GET row 1 triple)
        list(GET row 2 CMAKE_SYSTEM_PROCESSOR)
        list(GET row 3 qemu_name)
    endif()
endforeach()
if(NOT triple)
    message(FATAL_ERROR "BITMAX_DEBIAN_ARCH is '${BITMAX_DEBIAN_ARCH}', not a Debian architecture this file knows")
endif()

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
