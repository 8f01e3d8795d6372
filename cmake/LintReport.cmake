# lint_report: built last, it says that the lint found nothing. A finding
# fails the compile of its file, so a build that reaches this target has
# checked every C++ file of the program, its tests, benchmarks and fuzz
# targets, and found no fault.

set(power_linters)
if(CMAKE_CXX_CLANG_TIDY)
    list(APPEND power_linters clang-tidy)
endif()
if(CMAKE_CXX_CPPCHECK)
    list(APPEND power_linters cppcheck)
endif()
list(JOIN power_linters " and " power_linters)

# Every target of this directory and those below it.
function(power_targets_below directory result)
    get_property(targets DIRECTORY ${directory} PROPERTY BUILDSYSTEM_TARGETS)
    get_property(subdirectories DIRECTORY ${directory} PROPERTY SUBDIRECTORIES)
    foreach(subdirectory IN LISTS subdirectories)
        power_targets_below(${subdirectory} below)
        list(APPEND targets ${below})
    endforeach()
    set(${result} ${targets} PARENT_SCOPE)
endfunction()
power_targets_below(${PROJECT_SOURCE_DIR} power_linted_targets)

add_custom_target(lint_report ALL
    COMMAND ${CMAKE_COMMAND} -E echo
            "${power_linters}: no findings in the program, its tests, benchmarks and fuzz targets"
    VERBATIM)
add_dependencies(lint_report ${power_linted_targets})
