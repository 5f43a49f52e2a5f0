# SPDX-License-Identifier: MIT
# Run by CPack's External generator (cmake/WindowsInstaller.cmake): makes
# the .msi with wixl from the install tree CPack has just staged, the same
# bytes from the same source whenever and wherever it runs.
# wixl finds no file by an absolute path, so it runs in CPack's folder for
# this package, with the staged tree and the licence given relative to it.
set(folder "${CPACK_TOPLEVEL_DIRECTORY}")
file(RELATIVE_PATH stage "${folder}" "${CPACK_TEMPORARY_DIRECTORY}")
file(COPY_FILE "${CPACK_WIXL_LICENSE}" "${folder}/LICENSE")
set(msi "${CPACK_PACKAGE_FILE_NAME}.msi")
# Every time in the package is the source's. msibuild reads the times it is
# given in the local time zone: it runs in UTC, and so does wixl.
set(epoch "${CPACK_BITMAX_SOURCE_DATE_EPOCH}")
if(NOT epoch MATCHES "^[0-9]+$")
    message(FATAL_ERROR "CPACK_BITMAX_SOURCE_DATE_EPOCH is not a time in seconds: '${epoch}'")
endif()
set(utc "${CMAKE_COMMAND}" -E env TZ=UTC)

# The cabinet keeps each file's time.
file(GLOB_RECURSE payload "${CPACK_TEMPORARY_DIRECTORY}/*")
execute_process(COMMAND touch -d "@${epoch}" -- ${payload} "${folder}/LICENSE" COMMAND_ERROR_IS_FATAL ANY)

# The same version gets the same ProductCode, whoever builds it. Windows
# Installer's version, not the artifacts': two snapshots that share it (made
# the same day) would otherwise be installed side by side, as neither is
# newer; with one code, the second is refused until the first is removed.
set(version "${CPACK_WIXL_PRODUCT_VERSION}")
if(NOT version MATCHES "^[0-9]+\\.[0-9]+\\.[0-9]+$")
    message(FATAL_ERROR "CPACK_WIXL_PRODUCT_VERSION is not three numbers: '${version}'")
endif()
string(UUID product NAMESPACE "${CPACK_WIXL_UPGRADE_CODE}" NAME "${version}" TYPE SHA1 UPPER)
execute_process(
    COMMAND ${utc} "${CPACK_WIXL}" --arch x64 --define "Version=${version}" --define "Stage=${stage}"
            --define License=LICENSE --define "ProductCode=${product}"
            --define "UpgradeCode=${CPACK_WIXL_UPGRADE_CODE}" --output "${msi}" "${CPACK_WIXL_SOURCE}"
    WORKING_DIRECTORY "${folder}"
    RESULT_VARIABLE status
)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "wixl failed (${status})")
endif()

# wixl 0.101 writes a random package code, and the time it runs as the
# package's creation and last save: its summary information is rewritten.
execute_process(
    COMMAND "${CPACK_WIXL_MSIINFO}" export "${msi}" _SummaryInformation
    WORKING_DIRECTORY "${folder}"
    OUTPUT_VARIABLE summary COMMAND_ERROR_IS_FATAL ANY
)
set(summary_file "${folder}/summary/_SummaryInformation.idt")
# Rows: 9 the package code, 12 the creation time, 13 the last save.
if(NOT summary MATCHES "\n9\t[^\r\n]*\r?\n" OR NOT summary MATCHES "\n12\t" OR NOT summary MATCHES "\n13\t")
    message(FATAL_ERROR "${msi}: its summary information has no package code or times to set")
endif()
set(ENV{SOURCE_DATE_EPOCH} "${epoch}")
string(TIMESTAMP time "%Y/%m/%d %H:%M:%S" UTC)
string(REGEX REPLACE "\n(12|13)\t[^\r\n]*" "\n\\1\t${time}" summary "${summary}")

function(bitmax_set_package_code code)
    string(REGEX REPLACE "\n9\t[^\r\n]*" "\n9\t{${code}}" with_code "${summary}")
    file(WRITE "${summary_file}" "${with_code}")
    execute_process(
        COMMAND ${utc} "${CPACK_WIXL_MSIBUILD}" "${msi}" -i "${summary_file}"
        WORKING_DIRECTORY "${folder}"
        COMMAND_ERROR_IS_FATAL ANY
    )
endfunction()
# Each package has its own code, which Windows takes as its identity: a
# package that differs in anything (version, payload, tables) must have
# another. So it is derived from the whole package, made first with a null
# code; a constant one would let Windows take 1.0.1 for 1.0.0.
bitmax_set_package_code(00000000-0000-0000-0000-000000000000)
file(SHA256 "${folder}/${msi}" digest)
string(UUID package NAMESPACE "${CPACK_WIXL_UPGRADE_CODE}" NAME "${digest}" TYPE SHA1 UPPER)
bitmax_set_package_code(${package})
file(REMOVE_RECURSE "${folder}/summary")

# CPack copies the description it wrote for this script beside the
# packages, and that names the build folder. CMake 3.25 writes it out only
# when this script has run, into the file it opened before (empty here): a
# new file in its place, without the folder, is what CPack copies.
set(description "${folder}/${CPACK_PACKAGE_FILE_NAME}.json")
if(EXISTS "${description}")
    file(READ "${description}" json)
    string(REGEX REPLACE "(\"directory\" : )\"[^\"]*\"" "\\1\".\"" json "${json}")
    file(REMOVE "${description}")
    file(WRITE "${description}" "${json}")
endif()

set(CPACK_EXTERNAL_BUILT_PACKAGES "${folder}/${msi}")
