# Cross-builds power.wasm for WASI (wasm32-wasi) with clang and Debian's
# wasm32 toolchain: wasi-libc, libc++-14-dev-wasm32 and
# libclang-rt-14-dev-wasm32. The programs, the tests too, run under node's
# WASI (packaging/npm/wasi-run.mjs), which CMake uses for every test.
#
# Debian's libc++ for wasm32 is built without exceptions, so everything is
# compiled without them too. CMake 3.25 has no WASI platform: the system is
# Generic, and the programs are named .wasm.

set(CMAKE_SYSTEM_NAME Generic)
set(CMAKE_SYSTEM_PROCESSOR wasm32)
set(CMAKE_C_COMPILER clang)
set(CMAKE_CXX_COMPILER clang++)
set(CMAKE_C_COMPILER_TARGET wasm32-wasi)
set(CMAKE_CXX_COMPILER_TARGET wasm32-wasi)
set(CMAKE_CXX_FLAGS_INIT -fno-exceptions)
set(CMAKE_EXECUTABLE_SUFFIX_C .wasm)
set(CMAKE_EXECUTABLE_SUFFIX_CXX .wasm)
# Seen by PowerGTest.cmake, whose GoogleTest would turn them back on.
set(POWER_CXX_EXCEPTIONS OFF)
# Seen by the project: the tests' table, and packing power-<version>-wasi.wasm.
set(POWER_WASI ON)

find_program(POWER_NODE node REQUIRED)
set(CMAKE_CROSSCOMPILING_EMULATOR ${POWER_NODE} ${CMAKE_CURRENT_LIST_DIR}/../packaging/npm/wasi-run.mjs)
