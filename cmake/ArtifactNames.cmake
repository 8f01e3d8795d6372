# power_artifact_name(OUT MAKER SUFFIX [DEB RPM CPU]): the name that
# packaging/artifacts gives the artifact of MAKER (linux-x86_64, linux,
# windows, wasi or web) that ends in SUFFIX, for this version and, for a
# Linux one, the platform's columns of packaging/platforms; empty for a name
# with @RPM@ where RPM is "-". The release's scripts read the same table
# (packaging/release.bash), so a name is written once.

set(power_artifact_table ${PROJECT_SOURCE_DIR}/packaging/artifacts)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${power_artifact_table})

function(power_artifact_name out maker suffix)
    set(columns DEB RPM CPU)
    set(values ${ARGN} - - -)
    file(STRINGS ${power_artifact_table} lines REGEX "^${maker}[ \t]")
    set(matched FALSE)
    set(found "")
    foreach(line IN LISTS lines)
        string(REGEX REPLACE "^[^ \t]+[ \t]+" "" name "${line}")
        string(LENGTH "${name}" name_length)
        string(LENGTH "${suffix}" suffix_length)
        math(EXPR at "${name_length} - ${suffix_length}")
        if(at LESS 0)
            continue()
        endif()
        string(SUBSTRING "${name}" ${at} -1 ending)
        if(NOT ending STREQUAL suffix)
            continue()
        endif()
        if(matched)
            message(FATAL_ERROR "${power_artifact_table} names two artifacts of ${maker} "
                "ending in ${suffix}")
        endif()
        set(matched TRUE)
        string(REPLACE "@VERSION@" "${PROJECT_VERSION}" found "${name}")
        foreach(index RANGE 2)
            list(GET columns ${index} column)
            list(GET values ${index} value)
            if(found MATCHES "@${column}@" AND value STREQUAL "-")
                set(found "")  # not made for this platform
                break()
            endif()
            string(REPLACE "@${column}@" "${value}" found "${found}")
        endforeach()
    endforeach()
    if(NOT matched)
        message(FATAL_ERROR
            "${power_artifact_table} names no artifact of ${maker} ending in ${suffix}")
    endif()
    set(${out} "${found}" PARENT_SCOPE)
endfunction()
