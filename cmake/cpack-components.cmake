# SPDX-License-Identifier: MIT
# Read by CPack once per generator: the components each kind of package
# holds. Debian's carry the licence as their copyright file; the RPM is the
# programs alone, as its own -devel package would hold the library.
if(CPACK_GENERATOR STREQUAL "DEB")
    set(CPACK_COMPONENTS_ALL ${CPACK_BITMAX_DEB_COMPONENTS})
    # Each package's description carries its own summary line.
    unset(CPACK_PACKAGE_DESCRIPTION_SUMMARY)
elseif(CPACK_GENERATOR STREQUAL "RPM")
    # A monolithic package would hold every component; this holds those listed.
    set(CPACK_RPM_COMPONENT_INSTALL ON)
    set(CPACK_COMPONENTS_GROUPING ALL_COMPONENTS_IN_ONE)
    set(CPACK_COMPONENTS_ALL programs licence)
else()
    set(CPACK_COMPONENTS_ALL ${CPACK_BITMAX_ARCHIVE_COMPONENTS})
endif()
