# SPDX-License-Identifier: MIT
# 64-bit ARM
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(triple aarch64-linux-gnu)
set(qemu_name aarch64)
include("${CMAKE_CURRENT_LIST_DIR}/linux-cross.cmake")
