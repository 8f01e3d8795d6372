# check_format: every C++ and C file of the tree against .clang-format; the
# first file out of format fails it. The files are found, not listed, so a
# new one is checked as soon as it exists.

find_program(CLANG_FORMAT_EXECUTABLE clang-format REQUIRED)
file(GLOB_RECURSE power_formatted_files CONFIGURE_DEPENDS
    ${PROJECT_SOURCE_DIR}/src/*.cpp ${PROJECT_SOURCE_DIR}/src/*.h
    ${PROJECT_SOURCE_DIR}/tests/*.cpp ${PROJECT_SOURCE_DIR}/tests/*.h
    ${PROJECT_SOURCE_DIR}/bench/*.cpp ${PROJECT_SOURCE_DIR}/bench/*.c
    ${PROJECT_SOURCE_DIR}/fuzz/*.cpp ${PROJECT_SOURCE_DIR}/web/*.cpp)
add_custom_target(check_format
    COMMAND ${CLANG_FORMAT_EXECUTABLE} --dry-run --Werror ${power_formatted_files}
    COMMENT "Checking the format of every C++ and C file"
    VERBATIM)
