# SPDX-License-Identifier: MIT
# Run by CPack after each generator (CPACK_POST_BUILD_SCRIPTS, set in
# cmake/release.cmake): fixes the metadata of what it made, adds the
# source release and the .buildinfo, and lists every artifact of the
# folder in SHA256SUMS.
if(NOT CPACK_BITMAX_PYTHON)
    return()
endif()
set(tool "${CPACK_BITMAX_PYTHON}" "${CPACK_BITMAX_RELEASE_TOOL}")
# CPack makes the folder only when it copies the packages, after this script.
file(MAKE_DIRECTORY "${CPACK_OUTPUT_FILE_PREFIX}")
execute_process(
    COMMAND ${tool} normalize --epoch "${CPACK_BITMAX_SOURCE_DATE_EPOCH}" ${CPACK_PACKAGE_FILES} COMMAND_ERROR_IS_FATAL
            ANY
)
if(CPACK_BITMAX_SOURCE_RELEASE)
    execute_process(
        COMMAND
            ${tool} source --epoch "${CPACK_BITMAX_SOURCE_DATE_EPOCH}" --commit "${CPACK_BITMAX_SOURCE_COMMIT}"
            --version "${CPACK_PACKAGE_VERSION}" --name "${CPACK_BITMAX_SOURCE_NAME}"
            --out "${CPACK_OUTPUT_FILE_PREFIX}/${CPACK_BITMAX_SOURCE_NAME}.tar.gz" --repo "${CPACK_BITMAX_SOURCE_DIR}"
            COMMAND_ERROR_IS_FATAL ANY
    )
    message(STATUS "- source release: ${CPACK_OUTPUT_FILE_PREFIX}/${CPACK_BITMAX_SOURCE_NAME}.tar.gz")
endif()
file(COPY_FILE "${CPACK_BITMAX_BUILDINFO}" "${CPACK_OUTPUT_FILE_PREFIX}/${CPACK_BITMAX_BUILDINFO_NAME}")
execute_process(COMMAND ${tool} sums "${CPACK_OUTPUT_FILE_PREFIX}" ${CPACK_PACKAGE_FILES} COMMAND_ERROR_IS_FATAL ANY)
