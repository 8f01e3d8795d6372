# coverage_report: line and branch coverage of the program's sources, src/,
# from what the tests ran, printed by gcovr (Debian's gcovr). A report, with
# no threshold; the coverage workflow builds it after the tests.

find_program(GCOVR_EXECUTABLE gcovr REQUIRED)
if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    message(FATAL_ERROR "POWER_COVERAGE needs g++, whose gcov data gcovr reads")
endif()
target_compile_options(power_lean_code INTERFACE --coverage)
# A static library passes its private link options on to what links it, the
# tests included.
target_link_options(power_lean_code INTERFACE --coverage)

# Branches the compiler adds for exceptions that the program never throws
# (a failed allocation) say nothing about its tests, so they are left out.
set(power_gcovr ${GCOVR_EXECUTABLE} --root ${PROJECT_SOURCE_DIR}
    --filter ${PROJECT_SOURCE_DIR}/src/ --exclude-unreachable-branches --exclude-throw-branches)
add_custom_target(coverage_report
    COMMAND ${power_gcovr} ${PROJECT_BINARY_DIR}
    COMMAND ${power_gcovr} --branches ${PROJECT_BINARY_DIR}
    COMMENT "Coverage of src/ by the tests: lines, then branches"
    VERBATIM)
