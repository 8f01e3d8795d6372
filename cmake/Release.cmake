# The release artifacts of a Linux build, made by `cpack -G External` (the
# package step of the linux-* presets) with
# cmake/MakeLinuxArtifacts.cmake: power_<version>_<arch>.deb,
# power-<version>-1.<arch>.rpm where rpm names the CPU,
# power-<version>-linux-<cpu>.tar.gz and power-<version>.tar.gz. Each is the
# same, byte for byte, on every rebuild of the same commit. Whatever would
# make a release contradict itself stops here, before anything is built.

# The release ships the static power, which runs on every Linux of its CPU
# and so declares no dependency.
if(NOT POWER_STATIC)
    message(FATAL_ERROR "A release ships the static power, whose packages declare no "
        "dependency: configure it with POWER_STATIC=ON")
endif()

# A release is made from a commit: the source tarball is that commit, so the
# programs must be built from it too.
find_program(POWER_GIT git)
if(POWER_GIT AND EXISTS ${PROJECT_SOURCE_DIR}/.git)
    execute_process(COMMAND ${POWER_GIT} -C ${PROJECT_SOURCE_DIR} status --porcelain
        --untracked-files=no OUTPUT_VARIABLE power_changes RESULT_VARIABLE power_status)
    if(NOT power_status EQUAL 0 OR NOT power_changes STREQUAL "")
        message(FATAL_ERROR "A release is made from a commit, but tracked files in "
            "${PROJECT_SOURCE_DIR} have changes (git status lists them): commit or stash them")
    endif()
    set(CPACK_POWER_GIT ${POWER_GIT})
    execute_process(COMMAND ${POWER_GIT} -C ${PROJECT_SOURCE_DIR} rev-parse --verify HEAD
        OUTPUT_VARIABLE CPACK_POWER_COMMIT OUTPUT_STRIP_TRAILING_WHITESPACE
        COMMAND_ERROR_IS_FATAL ANY)
else()
    message(STATUS "Not a git checkout: the release has no source tarball, which is a commit")
endif()

# The packages' maintainer: Debian's convention, DEBFULLNAME and DEBEMAIL,
# unless given here, and kept in the cache from the first configure on. The
# project names nobody itself, so a release without one stops here.
set(POWER_MAINTAINER "" CACHE STRING
    "Maintainer of the packages, as \"Name <email>\" (default: DEBFULLNAME <DEBEMAIL>)")
if(NOT POWER_MAINTAINER)
    if("$ENV{DEBEMAIL}" MATCHES "<.+>")
        set(power_maintainer "$ENV{DEBEMAIL}")
    elseif(NOT "$ENV{DEBFULLNAME}" STREQUAL "" AND NOT "$ENV{DEBEMAIL}" STREQUAL "")
        set(power_maintainer "$ENV{DEBFULLNAME} <$ENV{DEBEMAIL}>")
    else()
        message(FATAL_ERROR "The release's packages need a maintainer: set DEBFULLNAME and "
            "DEBEMAIL, or -DPOWER_MAINTAINER=\"Name <email>\", when configuring")
    endif()
    set_property(CACHE POWER_MAINTAINER PROPERTY VALUE "${power_maintainer}")
endif()
# A plain "Name <address>" and nothing else: the packages' fields are read
# by tools that expand % (rpm's macros), $ and backticks (a shell), or end
# a field at a line's end, so a maintainer holding one would change what
# they do.
if(POWER_MAINTAINER MATCHES "[%$`\\\n\r]"
        OR NOT POWER_MAINTAINER MATCHES "^[^<>]+ <[^<> ]+@[^<> ]+>$")
    message(FATAL_ERROR "The packages' maintainer is \"${POWER_MAINTAINER}\", not a plain "
        "\"Name <address>\" without %, $, backticks, backslashes or line breaks: set "
        "DEBFULLNAME and DEBEMAIL, or -DPOWER_MAINTAINER, to one")
endif()
set(CPACK_POWER_MAINTAINER "${POWER_MAINTAINER}")

# The platform, by the Debian multiarch tuple of the libraries the compiler
# links, in packaging/platforms: its Debian architecture for the .deb, rpm's
# name for the .rpm ("-": rpm has none), and the name its users know for the
# binary tarball. A platform not in that table gets no release, rather than
# one under another's name.
set(power_platform_table ${PROJECT_SOURCE_DIR}/packaging/platforms)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${power_platform_table})
file(STRINGS ${power_platform_table} power_platforms REGEX "^[^#]")
set(power_tuples "")
foreach(platform IN LISTS power_platforms)
    string(REGEX REPLACE "[ \t]+" ";" platform "${platform}")
    list(GET platform 2 tuple)
    string(APPEND power_tuples " ${tuple}")
    if(tuple STREQUAL "${CMAKE_LIBRARY_ARCHITECTURE}")
        list(GET platform 3 CPACK_POWER_DEB_ARCHITECTURE)
        list(GET platform 4 CPACK_POWER_RPM_ARCHITECTURE)
        list(GET platform 5 power_cpu)
    endif()
endforeach()
if(NOT power_cpu)
    message(FATAL_ERROR "No release is made for the platform \"${CMAKE_LIBRARY_ARCHITECTURE}\" "
        "(processor ${CMAKE_SYSTEM_PROCESSOR}); the release knows${power_tuples}")
endif()
# The artifacts' names (MakeLinuxArtifacts.cmake makes them); no .rpm's where rpm
# has no name for the CPU.
include(${PROJECT_SOURCE_DIR}/cmake/ArtifactNames.cmake)
set(power_columns ${CPACK_POWER_DEB_ARCHITECTURE} ${CPACK_POWER_RPM_ARCHITECTURE} ${power_cpu})
power_artifact_name(CPACK_POWER_DEB linux .deb ${power_columns})
power_artifact_name(CPACK_POWER_RPM linux .rpm ${power_columns})
power_artifact_name(CPACK_POWER_BINARY_TARBALL linux .tar.gz ${power_columns})
power_artifact_name(CPACK_POWER_SOURCE_TARBALL linux-x86_64 .tar.gz)

# Where the packages install, and what is installed there: the staged files
# are found by these directories, whatever they are set to.
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
foreach(directory BINDIR MANDIR)
    if(IS_ABSOLUTE "${CMAKE_INSTALL_${directory}}")
        message(FATAL_ERROR "A release installs under /usr: CMAKE_INSTALL_${directory} must be "
            "relative, not ${CMAKE_INSTALL_${directory}}")
    endif()
    set(CPACK_POWER_${directory} ${CMAKE_INSTALL_${directory}})
endforeach()
set(CPACK_POWER_COPYRIGHT "${POWER_COPYRIGHT}")
set(CPACK_EXTERNAL_PACKAGE_SCRIPT ${PROJECT_SOURCE_DIR}/cmake/MakeLinuxArtifacts.cmake)
