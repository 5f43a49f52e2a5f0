# SPDX-License-Identifier: MIT
# Read by CPack once per generator: the components each kind of package
# holds. Debian's are split by group and carry the licence as their
# copyright file, not as LICENSE; the RPM and the archives are one package
# of the programs, the licence among them (the headers reach developers
# through the -dev package or an install).
if(CPACK_GENERATOR STREQUAL "DEB")
    set(CPACK_COMPONENTS_ALL ${CPACK_BITMAX_DEB_COMPONENTS})
    set(CPACK_PRE_BUILD_SCRIPTS "${CPACK_BITMAX_DEB_LICENCE_SCRIPT}")
    # Each package's description carries its own summary line.
    unset(CPACK_PACKAGE_DESCRIPTION_SUMMARY)
else()
    # One tree: the programs' component.
    set(CPACK_INSTALL_CMAKE_PROJECTS ${CPACK_BITMAX_ONE_PACKAGE_PROJECTS})
endif()

# CPack stages in the build folder (or CPACK_BITMAX_STAGING, for a run
# beside others), not in the folder it is given: that one receives the
# packages alone, and so holds nothing that SHA256SUMS leaves out.
if(NOT CPACK_BITMAX_STAGING)
    set(CPACK_BITMAX_STAGING "${CPACK_BITMAX_BINARY_DIR}")
endif()
set(CPACK_OUTPUT_FILE_PREFIX "${CPACK_PACKAGE_DIRECTORY}")
set(CPACK_PACKAGE_DIRECTORY "${CPACK_BITMAX_STAGING}")

# Every time a generator writes into a package is clamped to the source's.
set(ENV{SOURCE_DATE_EPOCH} "${CPACK_BITMAX_SOURCE_DATE_EPOCH}")
