# SPDX-License-Identifier: MIT
# The Windows installer: beside the .zip, CPack stages the install tree and
# cmake/CPackWixl.cmake turns it into an .msi with wixl (Debian: wixl).
option(BITMAX_MSI "Make the .msi installer with wixl beside the .zip" ON)
if(BITMAX_MSI)
    find_program(BITMAX_WIXL wixl)
    if(NOT BITMAX_WIXL)
        message(
            FATAL_ERROR
                "The Windows installer needs wixl. Install its package (Debian, Ubuntu: wixl; "
                "Fedora: msitools), or set BITMAX_MSI=OFF for the .zip alone."
        )
    endif()
    # The same source gives the same .msi only once its package code and
    # times are set afterwards (cmake/CPackWixl.cmake).
    find_program(BITMAX_MSIBUILD msibuild)
    find_program(BITMAX_MSIINFO msiinfo)
    if(NOT BITMAX_MSIBUILD OR NOT BITMAX_MSIINFO)
        message(
            FATAL_ERROR
                "The Windows installer needs msibuild and msiinfo. Install their package (Debian, Ubuntu, "
                "Fedora: msitools), or set BITMAX_MSI=OFF for the .zip alone."
        )
    endif()
    list(APPEND CPACK_GENERATOR External)
    set(CPACK_EXTERNAL_ENABLE_STAGING ON)
    set(CPACK_EXTERNAL_REQUESTED_VERSIONS "1.0")
    set(CPACK_EXTERNAL_PACKAGE_SCRIPT "${PROJECT_SOURCE_DIR}/cmake/CPackWixl.cmake")
    set(CPACK_WIXL "${BITMAX_WIXL}")
    set(CPACK_WIXL_MSIBUILD "${BITMAX_MSIBUILD}")
    set(CPACK_WIXL_MSIINFO "${BITMAX_MSIINFO}")
    set(CPACK_WIXL_SOURCE "${PROJECT_SOURCE_DIR}/packaging/msi/bitdemo-maxpow.wxs")
    set(CPACK_WIXL_LICENSE "${PROJECT_SOURCE_DIR}/LICENSE")
    # The installer's UpgradeCode, never to change: every version's
    # ProductCode is derived from it.
    set(CPACK_WIXL_UPGRADE_CODE D162034D-81F5-4DCA-B50F-FCEE83243C1E)
    # Three numbers, as Windows Installer wants them (cmake/version.cmake).
    set(CPACK_WIXL_PRODUCT_VERSION "${BITMAX_MSI_VERSION}")
endif()
