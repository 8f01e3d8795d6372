# Cross-builds for 64-bit Windows with mingw-w64 (Debian's
# g++-mingw-w64-x86-64). Programs are linked statically, the tests too, so
# that they need no DLL of the toolchain's, only those every Windows has.

set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(power_mingw_triplet x86_64-w64-mingw32)
# The compilers with POSIX threads: with Win32 threads mingw's libstdc++ has
# no std::mutex, which GoogleTest needs. Linked statically, the threads
# library becomes part of the program.
set(CMAKE_C_COMPILER ${power_mingw_triplet}-gcc-posix)
set(CMAKE_CXX_COMPILER ${power_mingw_triplet}-g++-posix)
set(CMAKE_RC_COMPILER ${power_mingw_triplet}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${power_mingw_triplet})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

set(CMAKE_EXE_LINKER_FLAGS_INIT -static)
