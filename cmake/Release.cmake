# The release artifacts, made by `cpack -G External` (the package step of
# the release preset) with cmake/MakeRelease.cmake:
#   power_<version>_<arch>.deb, power-<version>-linux-<cpu>.tar.gz and
#   power-<version>.tar.gz.
# Each is the same, byte for byte, on every rebuild of the same sources.

# The Debian package's maintainer: Debian's convention, DEBFULLNAME and
# DEBEMAIL, unless given here. The project names nobody itself, so a release
# without one stops here, before anything is built.
set(POWER_DEB_MAINTAINER "" CACHE STRING
    "Maintainer of the Debian package, as \"Name <email>\" (default: DEBFULLNAME <DEBEMAIL>)")
if(POWER_DEB_MAINTAINER)
    set(CPACK_POWER_DEB_MAINTAINER "${POWER_DEB_MAINTAINER}")
elseif("$ENV{DEBEMAIL}" MATCHES "<.+>")
    set(CPACK_POWER_DEB_MAINTAINER "$ENV{DEBEMAIL}")
elseif(NOT "$ENV{DEBFULLNAME}" STREQUAL "" AND NOT "$ENV{DEBEMAIL}" STREQUAL "")
    set(CPACK_POWER_DEB_MAINTAINER "$ENV{DEBFULLNAME} <$ENV{DEBEMAIL}>")
else()
    message(FATAL_ERROR "The release's Debian package needs a maintainer: set DEBFULLNAME and "
        "DEBEMAIL, or -DPOWER_DEB_MAINTAINER=\"Name <email>\", when configuring")
endif()

# The CPU by its Debian name, for the package, and by the name its users
# know, for the binary tarball.
string(TOLOWER "${CMAKE_SYSTEM_PROCESSOR}" power_processor)
if(power_processor MATCHES "^(x86_64|amd64)$")
    set(CPACK_POWER_DEB_ARCHITECTURE amd64)
    set(CPACK_POWER_SYSTEM linux-x86_64)
elseif(power_processor MATCHES "^(aarch64|arm64)$")
    set(CPACK_POWER_DEB_ARCHITECTURE arm64)
    set(CPACK_POWER_SYSTEM linux-aarch64)
elseif(power_processor MATCHES "^arm")
    set(CPACK_POWER_DEB_ARCHITECTURE armhf)  # Debian's 32-bit ARM with hardware floats
    set(CPACK_POWER_SYSTEM linux-armhf)
elseif(power_processor MATCHES "^(riscv64|s390x)$")
    set(CPACK_POWER_DEB_ARCHITECTURE ${power_processor})
    set(CPACK_POWER_SYSTEM linux-${power_processor})
else()
    message(FATAL_ERROR "No release is made for the processor ${CMAKE_SYSTEM_PROCESSOR}")
endif()
set(CPACK_POWER_SOURCE_DIR ${PROJECT_SOURCE_DIR})
set(CPACK_POWER_BINARY_DIR ${PROJECT_BINARY_DIR})
set(CPACK_POWER_COPYRIGHT "${POWER_COPYRIGHT}")

set(CPACK_EXTERNAL_PACKAGE_SCRIPT ${PROJECT_SOURCE_DIR}/cmake/MakeRelease.cmake)
set(CPACK_EXTERNAL_ENABLE_STAGING OFF)
