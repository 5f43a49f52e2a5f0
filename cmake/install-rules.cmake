# SPDX-License-Identifier: MIT
# Install rules of the headers, all in the `dev` component: the headers
# under include/, the CMake package (with the C++20 module's interface unit)
# and the pkg-config module. Both the package and the pkg-config module find
# the headers relative to where they lie, so the tree may be installed or
# moved to any prefix.
include(CMakePackageConfigHelpers)

# The headers hold no machine code, so the package is the same on every
# architecture; packagers may still move it under lib/.
set(BITMAX_INSTALL_CMAKEDIR
    "${CMAKE_INSTALL_DATADIR}/bitdemo-maxpow"
    CACHE STRING "Where the CMake package goes, relative to the prefix"
)
set(BITMAX_INSTALL_PKGCONFIGDIR
    "${CMAKE_INSTALL_DATADIR}/pkgconfig"
    CACHE STRING "Where the pkg-config module goes, relative to the prefix"
)

install(FILES "${PROJECT_SOURCE_DIR}/bitdemo/binLib.h" DESTINATION "${CMAKE_INSTALL_INCLUDEDIR}/bitdemo" COMPONENT dev)
install(FILES "${PROJECT_SOURCE_DIR}/maxpow/citireLib.h" DESTINATION "${CMAKE_INSTALL_INCLUDEDIR}/maxpow"
        COMPONENT dev
)

install(TARGETS bitmax_binLib bitmax_citireLib EXPORT bitdemo-maxpow-targets)
install(
    EXPORT bitdemo-maxpow-targets
    NAMESPACE bitdemo-maxpow::
    DESTINATION "${BITMAX_INSTALL_CMAKEDIR}"
    COMPONENT dev
)
# Any 1.x satisfies a request for 1.0; without ARCH_INDEPENDENT a 32-bit
# consumer would be refused a package written on a 64-bit machine.
write_basic_package_version_file(
    "${PROJECT_BINARY_DIR}/bitdemo-maxpow-config-version.cmake"
    COMPATIBILITY SameMajorVersion ARCH_INDEPENDENT
)
# The module's interface unit goes with the package, whichever compiler made
# this build: the consumer's build compiles it (cmake/bitdemo-maxpow-module.cmake),
# so the package holds no machine code and fits every consumer.
install(FILES "${PROJECT_SOURCE_DIR}/cmake/bitdemo-maxpow-config.cmake"
              "${PROJECT_BINARY_DIR}/bitdemo-maxpow-config-version.cmake"
              "${PROJECT_SOURCE_DIR}/cmake/bitdemo-maxpow-module.cmake"
              "${bitmax_module_unit}"
        DESTINATION "${BITMAX_INSTALL_CMAKEDIR}" COMPONENT dev
)

# pkg-config: the prefix is found from the module's own folder, as the
# README installs to ~/.local and packages to /usr. Absolute folders given
# by the user are taken as they are.
if(IS_ABSOLUTE "${BITMAX_INSTALL_PKGCONFIGDIR}")
    set(bitmax_pc_prefix "${CMAKE_INSTALL_PREFIX}")
else()
    file(RELATIVE_PATH bitmax_pc_to_prefix "/prefix/${BITMAX_INSTALL_PKGCONFIGDIR}" "/prefix")
    string(REGEX REPLACE "/$" "" bitmax_pc_to_prefix "${bitmax_pc_to_prefix}")
    set(bitmax_pc_prefix "\${pcfiledir}/${bitmax_pc_to_prefix}")
endif()
if(IS_ABSOLUTE "${CMAKE_INSTALL_INCLUDEDIR}")
    set(bitmax_pc_includedir "${CMAKE_INSTALL_INCLUDEDIR}")
else()
    set(bitmax_pc_includedir "\${prefix}/${CMAKE_INSTALL_INCLUDEDIR}")
endif()
configure_file("${PROJECT_SOURCE_DIR}/cmake/bitdemo-maxpow.pc.in" "${PROJECT_BINARY_DIR}/bitdemo-maxpow.pc" @ONLY)
install(FILES "${PROJECT_BINARY_DIR}/bitdemo-maxpow.pc" DESTINATION "${BITMAX_INSTALL_PKGCONFIGDIR}" COMPONENT dev)
