# The release artifacts, made by `cpack -G External` (the release preset's
# package step) with cmake/MakeRelease.cmake:
#   power_<version>_<arch>.deb, power-<version>-linux-<cpu>.tar.gz and
#   power-<version>.tar.gz.
# Each is the same, byte for byte, on every rebuild of the same sources.

# The Debian package's maintainer: Debian's convention, DEBFULLNAME and
# DEBEMAIL, unless given here. The project names nobody itself.
set(POWER_DEB_MAINTAINER "" CACHE STRING
    "Maintainer of the Debian package, as \"Name <email>\" (default: DEBFULLNAME <DEBEMAIL>)")
if(POWER_DEB_MAINTAINER)
    set(CPACK_POWER_DEB_MAINTAINER "${POWER_DEB_MAINTAINER}")
elseif("$ENV{DEBEMAIL}" MATCHES "<.+>")
    set(CPACK_POWER_DEB_MAINTAINER "$ENV{DEBEMAIL}")
elseif(NOT "$ENV{DEBFULLNAME}" STREQUAL "" AND NOT "$ENV{DEBEMAIL}" STREQUAL "")
    set(CPACK_POWER_DEB_MAINTAINER "$ENV{DEBFULLNAME} <$ENV{DEBEMAIL}>")
else()
    set(CPACK_POWER_DEB_MAINTAINER "")
endif()

string(TOLOWER "linux-${CMAKE_SYSTEM_PROCESSOR}" CPACK_POWER_SYSTEM)
set(CPACK_POWER_SOURCE_DIR ${PROJECT_SOURCE_DIR})
set(CPACK_POWER_BINARY_DIR ${PROJECT_BINARY_DIR})
set(CPACK_POWER_PROGRAM ${PROJECT_BINARY_DIR}/power)
set(CPACK_POWER_COPYRIGHT "${POWER_COPYRIGHT}")

set(CPACK_EXTERNAL_PACKAGE_SCRIPT ${PROJECT_SOURCE_DIR}/cmake/MakeRelease.cmake)
set(CPACK_EXTERNAL_ENABLE_STAGING OFF)
