# SPDX-License-Identifier: MIT
# Run by CPack's External generator (cmake/WindowsInstaller.cmake): makes
# the .msi with wixl from the install tree CPack has just staged.
# wixl finds no file by an absolute path, so it runs in CPack's folder for
# this package, with the staged tree and the licence given relative to it.
set(folder "${CPACK_TOPLEVEL_DIRECTORY}")
file(RELATIVE_PATH stage "${folder}" "${CPACK_TEMPORARY_DIRECTORY}")
file(COPY_FILE "${CPACK_WIXL_LICENSE}" "${folder}/LICENSE")
set(msi "${CPACK_PACKAGE_FILE_NAME}.msi")
# The same version gets the same ProductCode, whoever builds it.
string(UUID product NAMESPACE "${CPACK_WIXL_UPGRADE_CODE}" NAME "${CPACK_PACKAGE_VERSION}" TYPE SHA1 UPPER)
execute_process(
    COMMAND "${CPACK_WIXL}" --arch x64 --define "Version=${CPACK_PACKAGE_VERSION}" --define "Stage=${stage}"
            --define License=LICENSE --define "ProductCode=${product}"
            --define "UpgradeCode=${CPACK_WIXL_UPGRADE_CODE}" --output "${msi}" "${CPACK_WIXL_SOURCE}"
    WORKING_DIRECTORY "${folder}"
    RESULT_VARIABLE status
)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "wixl failed (${status})")
endif()
set(CPACK_EXTERNAL_BUILT_PACKAGES "${folder}/${msi}")
