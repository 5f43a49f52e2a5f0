# SPDX-License-Identifier: MIT
# The C++20 module bitdemo_maxpow as the target bitdemo-maxpow::module, for
# this project (CMakeLists.txt) and for its installed CMake package, so that
# both decide alike where the module can be built. The module is compiled
# in the build that imports it, from its interface unit: a compiled module
# interface fits only the compiler and flags that made it, and the object
# (the module's initializer) is then one copy, in the program. Older CMake
# reads this file too, but runs nothing of 3.28 before the version check.

# Sets `result` to why this build cannot compile the module, or to "" where
# it can: CMake 3.28, the Ninja (1.11) or Visual Studio 2022 generator, and
# Clang 16 (with clang-scan-deps; before 17, with CMAKE_CXX_EXTENSIONS OFF),
# GCC 14 or MSVC 19.34.
function(bitdemo_maxpow_module_missing result)
    set(why "")
    set(compiler "${CMAKE_CXX_COMPILER_ID} ${CMAKE_CXX_COMPILER_VERSION}")
    if(DEFINED BITMAX_MODULE AND NOT BITMAX_MODULE)
        set(why "BITMAX_MODULE is OFF")
    elseif(CMAKE_VERSION VERSION_LESS 3.28)
        set(why "it needs CMake 3.28, this is ${CMAKE_VERSION}")
    elseif(CMAKE_GENERATOR MATCHES "^Ninja")
        execute_process(
            COMMAND "${CMAKE_MAKE_PROGRAM}" --version
            RESULT_VARIABLE status
            OUTPUT_VARIABLE ninja
            OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET
        )
        if(NOT status EQUAL 0 OR ninja VERSION_LESS 1.11)
            set(why "it needs Ninja 1.11, this is ${ninja}")
        endif()
    elseif(NOT CMAKE_GENERATOR MATCHES "^Visual Studio (1[7-9]|[2-9][0-9]) ")
        set(why "it needs the Ninja or Visual Studio 2022 generator, this is ${CMAKE_GENERATOR}")
    endif()
    if(why)
        # Told already.
    elseif(CMAKE_CXX_COMPILER_ID STREQUAL "Clang" AND CMAKE_CXX_COMPILER_FRONTEND_VARIANT STREQUAL "GNU"
           AND CMAKE_CXX_COMPILER_VERSION VERSION_GREATER_EQUAL 16
    )
        if(NOT CMAKE_CXX_COMPILER_CLANG_SCAN_DEPS)
            set(why "it needs clang-scan-deps beside ${compiler} (Debian, Ubuntu: clang-tools-N)")
        elseif(CMAKE_CXX_COMPILER_VERSION VERSION_LESS 17 AND (NOT DEFINED CMAKE_CXX_EXTENSIONS OR CMAKE_CXX_EXTENSIONS))
            # Its driver drops the module files it is given under -std=gnu++20.
            set(why "${compiler} imports modules only with CMAKE_CXX_EXTENSIONS set to OFF")
        endif()
    elseif(
        NOT (CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_GREATER_EQUAL 14)
        AND NOT (CMAKE_CXX_COMPILER_ID STREQUAL "MSVC" AND CMAKE_CXX_COMPILER_VERSION VERSION_GREATER_EQUAL 19.34)
    )
        set(why "it needs Clang 16, GCC 14 or MSVC 19.34, this is ${compiler}")
    endif()
    set(${result} "${why}" PARENT_SCOPE)
endfunction()

# Defines bitdemo-maxpow::module from the interface unit `source`, which
# includes the headers of the two header targets. Only where
# bitdemo_maxpow_module_missing found nothing missing. The module is built
# only when something links it.
function(bitdemo_maxpow_add_module source)
    get_filename_component(folder "${source}" DIRECTORY)
    add_library(bitmax_module STATIC EXCLUDE_FROM_ALL)
    add_library(bitdemo-maxpow::module ALIAS bitmax_module)
    target_sources(bitmax_module PUBLIC FILE_SET CXX_MODULES BASE_DIRS "${folder}" FILES "${source}")
    target_compile_features(bitmax_module PUBLIC cxx_std_20)
    target_link_libraries(bitmax_module PRIVATE bitdemo-maxpow::binLib bitdemo-maxpow::citireLib)
endfunction()
