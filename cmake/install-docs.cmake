# SPDX-License-Identifier: MIT
# The manual pages and the licence, installed beside the programs.

if(NOT WIN32)
    # Compressed with -n, without the name and time stamp, so that two builds
    # of the same page give the same bytes.
    find_program(BITMAX_GZIP gzip REQUIRED)
    file(MAKE_DIRECTORY "${PROJECT_BINARY_DIR}/man")
    set(man_pages "")
    foreach(page IN ITEMS bitdemo maxpow)
        set(source "${PROJECT_SOURCE_DIR}/man/${page}.1")
        set(copy "${PROJECT_BINARY_DIR}/man/${page}.1")
        add_custom_command(
            OUTPUT "${copy}.gz"
            COMMAND "${CMAKE_COMMAND}" -E copy "${source}" "${copy}"
            COMMAND "${BITMAX_GZIP}" -9nf "${copy}"
            DEPENDS "${source}"
            COMMENT "Compressing the manual page ${page}(1)"
            VERBATIM
        )
        list(APPEND man_pages "${copy}.gz")
    endforeach()
    add_custom_target(bitmax_man_pages ALL DEPENDS ${man_pages})
    install(FILES ${man_pages} DESTINATION "${CMAKE_INSTALL_MANDIR}/man1" COMPONENT programs)
endif()

# With the programs, so that an install of them alone carries their licence;
# the Debian package drops it for its copyright file
# (cmake/cpack-deb-licence.cmake).
install(FILES LICENSE DESTINATION "${readme_destination}" COMPONENT programs)
