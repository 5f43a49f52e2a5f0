# SPDX-License-Identifier: MIT
# Run by CPack's DEB generator once the programs are staged
# (CPACK_PRE_BUILD_SCRIPTS, set in cmake/cpack-components.cmake): removes the
# programs' LICENSE, as the package carries the licence as its copyright
# file, and Debian wants no second copy. Fails unless it finds exactly one,
# so that a change of CPack's staging cannot ship it unnoticed.
file(GLOB_RECURSE staged LIST_DIRECTORIES false "${CPACK_TEMPORARY_DIRECTORY}/*/LICENSE")
list(FILTER staged INCLUDE REGEX "/${CPACK_BITMAX_LICENSE}$")
list(LENGTH staged count)
if(NOT count EQUAL 1)
    message(FATAL_ERROR "wanted one staged ${CPACK_BITMAX_LICENSE} under ${CPACK_TEMPORARY_DIRECTORY}, found ${count}")
endif()
file(REMOVE ${staged})
