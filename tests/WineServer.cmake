# SPDX-License-Identifier: MIT
# Starts or stops the one Wine server that all the Windows tests share.
#   cmake -DACTION=start|stop -DWINE=... -DWINEPREFIX=... -P WineServer.cmake
# A server started by a test would inherit the test's output pipes and make
# every case wait for it to time out; one started here, detached from all
# pipes, serves every test and is stopped by the cleanup test.
cmake_minimum_required(VERSION 3.22)

set(ENV{WINEPREFIX} "${WINEPREFIX}")
set(ENV{WINEDEBUG} "-all")
get_filename_component(wine_dir "${WINE}" DIRECTORY)
find_program(wineserver NAMES wineserver wineserver64 HINTS "${wine_dir}" /usr/lib/wine REQUIRED)

if(ACTION STREQUAL "start")
    file(MAKE_DIRECTORY "${WINEPREFIX}")
    # Fails harmlessly when a server for this prefix already runs.
    execute_process(COMMAND "${wineserver}" -p INPUT_FILE /dev/null OUTPUT_FILE /dev/null ERROR_FILE /dev/null)
    execute_process(
        COMMAND "${WINE}" wineboot --init
        INPUT_FILE /dev/null OUTPUT_FILE /dev/null ERROR_FILE /dev/null
        RESULT_VARIABLE status
    )
    if(NOT status EQUAL 0)
        message(FATAL_ERROR "wineboot failed (${status}) for prefix ${WINEPREFIX}")
    endif()
elseif(ACTION STREQUAL "stop")
    execute_process(COMMAND "${wineserver}" -k INPUT_FILE /dev/null OUTPUT_FILE /dev/null ERROR_FILE /dev/null)
else()
    message(FATAL_ERROR "ACTION must be start or stop")
endif()
