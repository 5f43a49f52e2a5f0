# SPDX-License-Identifier: MIT
# CPack: the archives (.tar.gz, .zip) of every build, and with
# BITMAX_LINUX_PACKAGES the Debian and RPM packages as well.
#
# Components: `programs` (the programs, their manual pages, the README and
# LICENSE), `dev` (the library's headers and CMake and pkg-config files), and
# for Debian `debian-programs` and `debian-dev` (each package's copyright and
# changelog).

option(BITMAX_LINUX_PACKAGES "Install each Debian package's copyright and changelog (the linux-packages preset)" OFF)
set(BITMAX_PACKAGE_MAINTAINER
    "bitdemo-maxpow packagers <packagers@bitdemo-maxpow.invalid>"
    CACHE STRING "Who distributes the packages, as Name <address>: set it to your own"
)

set(deb_programs_name bitdemo-maxpow)
# The Debian architecture of the packages: the cross toolchain's, or this
# machine's.
if(BITMAX_DEBIAN_ARCH)
    set(deb_arch ${BITMAX_DEBIAN_ARCH})
elseif(BITMAX_LINUX_PACKAGES)
    execute_process(COMMAND dpkg --print-architecture OUTPUT_VARIABLE deb_arch OUTPUT_STRIP_TRAILING_WHITESPACE)
endif()
set(deb_dev_name libbitdemo-maxpow-dev)

if(BITMAX_LINUX_PACKAGES)
    # Each package's own doc folder: the DEP-5 copyright and the changelog,
    # compressed with -n as the manual pages are. The packages are native
    # (the project packages itself, version without a Debian revision), so
    # the changelog's name is changelog.gz, not changelog.Debian.gz.
    file(READ packaging/changelog.in entries)
    if(NOT BITMAX_VERSION STREQUAL PROJECT_VERSION)
        # A snapshot's own entry on top: the newest version in the changelog
        # is the package's, dated as the commit.
        set(saved "$ENV{SOURCE_DATE_EPOCH}")
        set(ENV{SOURCE_DATE_EPOCH} "${BITMAX_SOURCE_DATE_EPOCH}")
        string(TIMESTAMP date "%a, %d %b %Y %H:%M:%S +0000" UTC)
        set(ENV{SOURCE_DATE_EPOCH} "${saved}")
        string(PREPEND entries
               "${deb_programs_name} (${BITMAX_VERSION}) unstable; urgency=medium\n\n"
               "  * A snapshot after ${PROJECT_VERSION}: commit ${BITMAX_SOURCE_COMMIT}.\n\n"
               " -- @BITMAX_PACKAGE_MAINTAINER@  ${date}\n\n"
        )
    endif()
    file(CONFIGURE OUTPUT "${PROJECT_BINARY_DIR}/debian/changelog" CONTENT "${entries}" @ONLY)
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/packaging/changelog.in")
    set(changelog "${PROJECT_BINARY_DIR}/debian/changelog.gz")
    add_custom_command(
        OUTPUT "${changelog}"
        COMMAND "${BITMAX_GZIP}" -9nkf "${PROJECT_BINARY_DIR}/debian/changelog"
        DEPENDS "${PROJECT_BINARY_DIR}/debian/changelog"
        VERBATIM
    )
    add_custom_target(bitmax_debian_changelog ALL DEPENDS "${changelog}")
    foreach(package IN ITEMS programs dev)
        install(
            FILES packaging/copyright "${changelog}"
            DESTINATION "${CMAKE_INSTALL_DATAROOTDIR}/doc/${deb_${package}_name}"
            COMPONENT debian-${package}
        )
    endforeach()
endif()

string(TOLOWER "${CMAKE_SYSTEM_NAME}-${CMAKE_SYSTEM_PROCESSOR}" package_platform)
# Every package and file name carries the artifacts' version (cmake/version.cmake).
set(CPACK_PACKAGE_VERSION "${BITMAX_VERSION}")
set(CPACK_PACKAGE_FILE_NAME "${PROJECT_NAME}-${BITMAX_VERSION}-${package_platform}")
set(CPACK_PACKAGE_VENDOR "bitdemo-maxpow")
set(CPACK_PACKAGE_CONTACT "${BITMAX_PACKAGE_MAINTAINER}")
set(CPACK_RESOURCE_FILE_README "${PROJECT_SOURCE_DIR}/README.md")
set(CPACK_RESOURCE_FILE_LICENSE "${PROJECT_SOURCE_DIR}/LICENSE")
set(CPACK_STRIP_FILES ON)
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY ON)
# Folders made by the packages are 755 whatever the umask of the build.
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE
)
if(WIN32)
    set(CPACK_GENERATOR ZIP)
else()
    set(CPACK_GENERATOR TGZ)
endif()

# Which components each kind of package holds, chosen per generator in
# cmake/cpack-components.cmake; the dev component is there once the
# library's install rules are.
get_cmake_property(installed_components COMPONENTS)
set(CPACK_BITMAX_DEB_COMPONENTS programs debian-programs)
set(CPACK_BITMAX_ONE_PACKAGE_PROJECTS "${PROJECT_BINARY_DIR};${PROJECT_NAME};programs;/")
# Where the programs' LICENSE lies, which the Debian package leaves out.
set(CPACK_BITMAX_LICENSE "${readme_destination}/LICENSE")
set(CPACK_BITMAX_DEB_LICENCE_SCRIPT "${PROJECT_SOURCE_DIR}/cmake/cpack-deb-licence.cmake")
# The -dev package is Architecture all: made once, by the native build,
# as Debian builds such a package on one machine for every architecture.
if(dev IN_LIST installed_components AND NOT CMAKE_CROSSCOMPILING)
    list(APPEND CPACK_BITMAX_DEB_COMPONENTS dev debian-dev)
endif()
set(CPACK_PROJECT_CONFIG_FILE "${PROJECT_SOURCE_DIR}/cmake/cpack-components.cmake")
set(CPACK_BITMAX_BINARY_DIR "${PROJECT_BINARY_DIR}")

# Debian: one package per group, named and sectioned as Debian's are.
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${BITMAX_PACKAGE_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
if(deb_arch)
    set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE ${deb_arch})
endif()
set(CPACK_DEBIAN_PROGRAMS_PACKAGE_NAME ${deb_programs_name})
set(CPACK_DEBIAN_PROGRAMS_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PROGRAMS_DESCRIPTION
    "fixed-width binary digits, and the maximum and power of two integers
bitdemo writes integers as fixed-width strings of binary digits. maxpow
asks for two integers and writes the larger one and the first raised to
the power of the second, computed in unsigned 32-bit arithmetic: the
lowest 32 bits of the power, written as a two's-complement int."
)
set(CPACK_DEBIAN_DEV_PACKAGE_NAME ${deb_dev_name})
set(CPACK_DEBIAN_DEV_PACKAGE_SECTION libdevel)
set(CPACK_DEBIAN_DEV_PACKAGE_ARCHITECTURE all)
set(CPACK_DEBIAN_DEV_DESCRIPTION
    "headers of the bitdemo-maxpow conversions and number reading
The header-only library behind bitdemo and maxpow: integers as
fixed-width binary digits, and reading an integer as scanf's %d does,
with its own range check. With its CMake package and pkg-config module."
)
include(CPackComponent)
foreach(component IN ITEMS programs dev)
    cpack_add_component_group(${component})
    cpack_add_component(${component} GROUP ${component})
    cpack_add_component(debian-${component} GROUP ${component})
endforeach()

# RPM: one package, the programs.
set(CPACK_RPM_FILE_NAME RPM-DEFAULT)
set(CPACK_RPM_PACKAGE_NAME ${deb_programs_name})
set(CPACK_RPM_PACKAGE_LICENSE MIT)
set(CPACK_RPM_PACKAGE_GROUP "Applications/System")
set(CPACK_RPM_PACKAGE_DESCRIPTION
    "bitdemo writes integers as fixed-width strings of binary digits. maxpow
asks for two integers and writes the larger one and the first raised to
the power of the second, computed in unsigned 32-bit arithmetic: the
lowest 32 bits of the power, written as a two's-complement int."
)
# The build time and host that rpmbuild records are the source's time and
# a fixed name. Every file's time is the source's too, after rpmbuild's
# own steps, as a file older than the source would not be clamped.
set(CPACK_RPM_SPEC_MORE_DEFINE
    "%define packager ${BITMAX_PACKAGE_MAINTAINER}
%define use_source_date_epoch_as_buildtime 1
%define clamp_mtime_to_source_date_epoch 1
%define _buildhost reproducible
%global bitmax_install_post %{__spec_install_post}
%define __spec_install_post %{bitmax_install_post}\\
find \"$RPM_BUILD_ROOT\" -exec touch -h -d \"@$SOURCE_DATE_EPOCH\" {} +"
)
# Values reach CPack as they are written here, quotes and backslashes too.
set(CPACK_VERBATIM_VARIABLES ON)
# Folders that the system's own packages hold.
set(CPACK_RPM_EXCLUDE_FROM_AUTO_FILELIST_ADDITION /usr/share/man /usr/share/man/man1)
set(CPACK_RPM_PACKAGE_SUMMARY "Fixed-width binary digits, and the maximum and power of two integers")

if(WIN32)
    include(cmake/WindowsInstaller.cmake)
endif()

include(cmake/release.cmake)
include(CPack)
