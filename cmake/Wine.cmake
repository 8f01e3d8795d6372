# Runs the cross-built Windows tests under Wine (Debian's wine64), headless
# and away from the home folder: the Wine prefix lies in the build folder and
# is made once, at build time, since its first start takes many seconds. A
# prefix works only with the Wine that made it, so its folder is named after
# Wine's version, and a new Wine reconfigures the build and makes its own.
#
# Sets POWER_WINE_COMMAND (what runs a Windows program here, also made the
# emulator of every executable target from here on), and
# POWER_WINE_TEST_PROPERTIES and POWER_WINE_TEST_ENVIRONMENT for each test
# that starts Wine.

find_program(POWER_WINE NAMES wine wine64 PATHS /usr/lib/wine REQUIRED)
find_program(POWER_WINESERVER NAMES wineserver PATHS /usr/lib/wine REQUIRED)

find_program(POWER_ENV env REQUIRED)

execute_process(COMMAND ${POWER_WINE} --version OUTPUT_VARIABLE power_wine_version
    ERROR_QUIET OUTPUT_STRIP_TRAILING_WHITESPACE)
string(REGEX REPLACE "[^A-Za-z0-9.]+" "-" power_wine_version "${power_wine_version}")
file(REAL_PATH ${POWER_WINE} power_wine_file)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${power_wine_file})
set(POWER_WINE_PREFIX ${PROJECT_BINARY_DIR}/wineprefix-${power_wine_version} CACHE INTERNAL
    "The Wine prefix of the tests, for the Wine they run under")
set(POWER_WINE_TEST_ENVIRONMENT WINEPREFIX=${POWER_WINE_PREFIX} WINEDEBUG=-all)
# env(1) replaces itself with Wine, so Wine gets the very descriptors a test
# gives (a closed standard output stays closed).
set(POWER_WINE_COMMAND ${POWER_ENV} ${POWER_WINE_TEST_ENVIRONMENT} ${POWER_WINE})
set(CMAKE_CROSSCOMPILING_EMULATOR ${POWER_WINE_COMMAND})

# wineboot makes the prefix; its server, which would linger for seconds with
# the build's output open, is ended at once.
add_custom_command(OUTPUT ${POWER_WINE_PREFIX}/system.reg
    COMMAND ${POWER_WINE_COMMAND} wineboot --init
    COMMAND ${CMAKE_COMMAND} -E env ${POWER_WINE_TEST_ENVIRONMENT} ${POWER_WINESERVER} -k
    COMMENT "Making the Wine prefix for the tests"
    VERBATIM)
add_custom_target(wine_prefix ALL DEPENDS ${POWER_WINE_PREFIX}/system.reg)

# One server for all the tests, with Wine's own services started once
# (packaging/windows/start-wine). Otherwise a test's Wine start would start
# them, and they would keep its pipes open as long as they run. A server
# left from the build is ended first. What they write goes to a file, so
# that they hold no test's output open. The server ends by itself a minute
# after its last client, should the stop below never run.
add_test(NAME wineserver_start
    COMMAND sh -c "exec </dev/null >wineserver.log 2>&1
                   \"$0\" -k; \"$0\" -w; \"$0\" -p60 && \"$2\" \"$1\""
            ${POWER_WINESERVER} ${POWER_WINE} ${PROJECT_SOURCE_DIR}/packaging/windows/start-wine
    WORKING_DIRECTORY ${PROJECT_BINARY_DIR})
add_test(NAME wineserver_stop COMMAND ${POWER_WINESERVER} -k)
set_tests_properties(wineserver_start wineserver_stop PROPERTIES
    ENVIRONMENT "${POWER_WINE_TEST_ENVIRONMENT}")
set_tests_properties(wineserver_start PROPERTIES FIXTURES_SETUP wineserver)
set_tests_properties(wineserver_stop PROPERTIES FIXTURES_CLEANUP wineserver)

set(POWER_WINE_TEST_PROPERTIES FIXTURES_REQUIRED wineserver)
