# SPDX-License-Identifier: MIT
# x86, 32-bit: size_t and pointers are 32 bits
set(CMAKE_SYSTEM_PROCESSOR i686)
set(triple i686-linux-gnu)
set(qemu_name i386)
include("${CMAKE_CURRENT_LIST_DIR}/linux-cross.cmake")
