# Cross-builds for Linux on another CPU with Debian's cross compilers, for
# the triple in POWER_CROSS_TRIPLE (aarch64-linux-gnu, arm-linux-gnueabihf,
# riscv64-linux-gnu, s390x-linux-gnu; packages g++-<triple with dashes>).
# power is linked statically (POWER_STATIC is ON by default), the tests
# against the cross toolchain's shared libraries. Both run under qemu-user
# (Debian's qemu-user-static), which needs no binfmt registration and finds
# those libraries in the toolchain's folder: CMake runs every test through
# it, the end-to-end ones included.

if(NOT POWER_CROSS_TRIPLE)
    message(FATAL_ERROR "Set POWER_CROSS_TRIPLE, such as aarch64-linux-gnu")
endif()
# Seen again by the checks CMake compiles while it configures.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES POWER_CROSS_TRIPLE)

# The CPU is the triple's first word, which is also qemu's name for it.
string(REGEX MATCH "^[^-]+" power_cross_cpu "${POWER_CROSS_TRIPLE}")

set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR ${power_cross_cpu})
set(CMAKE_C_COMPILER ${POWER_CROSS_TRIPLE}-gcc)
set(CMAKE_CXX_COMPILER ${POWER_CROSS_TRIPLE}-g++)

set(CMAKE_FIND_ROOT_PATH /usr/${POWER_CROSS_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

find_program(POWER_QEMU qemu-${power_cross_cpu}-static REQUIRED)
set(CMAKE_CROSSCOMPILING_EMULATOR ${POWER_QEMU} -L /usr/${POWER_CROSS_TRIPLE})
