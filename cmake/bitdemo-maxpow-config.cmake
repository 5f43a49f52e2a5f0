# SPDX-License-Identifier: MIT
# bitdemo-maxpow: the targets bitdemo-maxpow::binLib (C++20) and
# bitdemo-maxpow::citireLib (C++17), header-only, with nothing to depend on.
include("${CMAKE_CURRENT_LIST_DIR}/bitdemo-maxpow-targets.cmake")
