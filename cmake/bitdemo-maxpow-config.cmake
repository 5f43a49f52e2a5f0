# SPDX-License-Identifier: MIT
# bitdemo-maxpow: the targets bitdemo-maxpow::binLib (C++20) and
# bitdemo-maxpow::citireLib (C++17), header-only, with nothing to depend on;
# and, where CMake, its generator and the compiler build C++20 modules,
# bitdemo-maxpow::module, the module bitdemo_maxpow compiled in the build
# that finds it. find_package(... COMPONENTS module) fails, saying why,
# where it cannot be built.
include("${CMAKE_CURRENT_LIST_DIR}/bitdemo-maxpow-targets.cmake")
include("${CMAKE_CURRENT_LIST_DIR}/bitdemo-maxpow-module.cmake")

bitdemo_maxpow_module_missing(bitdemo-maxpow_module_missing)
if(NOT bitdemo-maxpow_module_missing AND NOT TARGET bitdemo-maxpow::module)
    bitdemo_maxpow_add_module("${CMAKE_CURRENT_LIST_DIR}/bitdemo_maxpow.cppm")
endif()

foreach(bitdemo-maxpow_component IN LISTS bitdemo-maxpow_FIND_COMPONENTS)
    if(bitdemo-maxpow_component STREQUAL "module" AND NOT bitdemo-maxpow_module_missing)
        set(bitdemo-maxpow_module_FOUND TRUE)
    elseif(bitdemo-maxpow_FIND_REQUIRED_${bitdemo-maxpow_component})
        set(bitdemo-maxpow_FOUND FALSE)
        if(bitdemo-maxpow_component STREQUAL "module")
            set(bitdemo-maxpow_NOT_FOUND_MESSAGE
                "the C++20 module cannot be built here: ${bitdemo-maxpow_module_missing}"
            )
        else()
            set(bitdemo-maxpow_NOT_FOUND_MESSAGE "there is no component ${bitdemo-maxpow_component}")
        endif()
    endif()
endforeach()
unset(bitdemo-maxpow_component)
unset(bitdemo-maxpow_module_missing)
