# Cross-builds for Linux on another CPU with Debian's cross compilers, for
# the triple in POWER_CROSS_TRIPLE (package g++-<triple with dashes>):
# aarch64-linux-gnu, arm-linux-gnueabihf, arm-linux-gnueabi,
# i686-linux-gnu, mips64el-linux-gnuabi64, powerpc64le-linux-gnu,
# riscv64-linux-gnu or s390x-linux-gnu. power is linked statically
# (POWER_STATIC is ON by default), the tests against the cross toolchain's
# shared libraries. Both run under qemu-user (Debian's qemu-user-static),
# which needs no binfmt registration and finds those libraries in the
# toolchain's folder: CMake runs every test through it, the end-to-end ones
# included. POWER_QEMU_CPU, when set, is the CPU qemu emulates (arm1176, the
# ARMv6 of the first Raspberry Pis, for armel); otherwise it is qemu's
# default, which has every feature of the architecture.

if(NOT POWER_CROSS_TRIPLE)
    message(FATAL_ERROR "Set POWER_CROSS_TRIPLE, such as aarch64-linux-gnu")
endif()
# Seen again by the checks CMake compiles while it configures.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES POWER_CROSS_TRIPLE POWER_QEMU_CPU)

# The CPU is the triple's first word, in CMake's spelling (uname's), and
# qemu names its emulator after the same word, but for two.
string(REGEX MATCH "^[^-]+" power_cross_cpu "${POWER_CROSS_TRIPLE}")
set(power_qemu_cpu ${power_cross_cpu})
if(power_cross_cpu MATCHES "^i[3-6]86$")
    set(power_qemu_cpu i386)
elseif(power_cross_cpu STREQUAL "powerpc64le")
    set(power_cross_cpu ppc64le)
    set(power_qemu_cpu ppc64le)
endif()

set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR ${power_cross_cpu})
set(CMAKE_C_COMPILER ${POWER_CROSS_TRIPLE}-gcc)
set(CMAKE_CXX_COMPILER ${POWER_CROSS_TRIPLE}-g++)

set(CMAKE_FIND_ROOT_PATH /usr/${POWER_CROSS_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

find_program(POWER_QEMU qemu-${power_qemu_cpu}-static REQUIRED)
set(CMAKE_CROSSCOMPILING_EMULATOR ${POWER_QEMU})
if(POWER_QEMU_CPU)
    list(APPEND CMAKE_CROSSCOMPILING_EMULATOR -cpu ${POWER_QEMU_CPU})
endif()
list(APPEND CMAKE_CROSSCOMPILING_EMULATOR -L /usr/${POWER_CROSS_TRIPLE})
