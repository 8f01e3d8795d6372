# Checks of the sources that build nothing: check_format, clang_tidy and
# cppcheck. Each fails on its first finding.

set(power_program_sources
    ${PROJECT_SOURCE_DIR}/src/main.cpp
    ${PROJECT_SOURCE_DIR}/src/format_result.cpp
    ${PROJECT_SOURCE_DIR}/src/float_reader.cpp)
file(GLOB_RECURSE power_cxx_files CONFIGURE_DEPENDS
    ${PROJECT_SOURCE_DIR}/src/*.cpp ${PROJECT_SOURCE_DIR}/src/*.h
    ${PROJECT_SOURCE_DIR}/tests/*.cpp ${PROJECT_SOURCE_DIR}/tests/*.h
    ${PROJECT_SOURCE_DIR}/support/*.cpp ${PROJECT_SOURCE_DIR}/support/*.h
    ${PROJECT_SOURCE_DIR}/bench/*.cpp ${PROJECT_SOURCE_DIR}/bench/*.c
    ${PROJECT_SOURCE_DIR}/bench/*.h)

find_program(CLANG_FORMAT_EXECUTABLE clang-format REQUIRED)
add_custom_target(check_format
    COMMAND ${CLANG_FORMAT_EXECUTABLE} --dry-run --Werror ${power_cxx_files}
    COMMENT "Checking the format of every C++ file"
    VERBATIM)

# clang-tidy takes each file's flags, warnings included, from the compile
# database; without one it would check with guessed flags and miss findings.
if(NOT CMAKE_EXPORT_COMPILE_COMMANDS)
    message(FATAL_ERROR "POWER_LINT needs CMAKE_EXPORT_COMPILE_COMMANDS=ON")
endif()
find_program(CLANG_TIDY_EXECUTABLE clang-tidy REQUIRED)
add_custom_target(clang_tidy
    COMMAND ${CLANG_TIDY_EXECUTABLE} -p ${PROJECT_BINARY_DIR} --quiet ${power_program_sources}
    COMMENT "Running clang-tidy over the program's sources"
    VERBATIM)

find_program(CPPCHECK_EXECUTABLE cppcheck REQUIRED)
add_custom_target(cppcheck
    COMMAND ${CPPCHECK_EXECUTABLE} --enable=warning,style,performance,portability
            --error-exitcode=1 --std=c++17 --quiet --inline-suppr
            -I ${PROJECT_SOURCE_DIR}/src ${power_program_sources}
    COMMENT "Running cppcheck over the program's sources"
    VERBATIM)
