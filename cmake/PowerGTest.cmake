# GoogleTest for the tests: the installed package, or, with
# POWER_GTEST_FROM_SOURCE, built here from its sources. An installed GTest is
# built for the system's own compiler and standard library, so a build with
# another one (libc++, or mingw-w64 for Windows) needs its own.

option(POWER_GTEST_FROM_SOURCE "Build GoogleTest from its sources with this build's toolchain" OFF)
set(POWER_GTEST_SOURCE_DIR /usr/src/googletest CACHE PATH
    "GoogleTest's sources, for POWER_GTEST_FROM_SOURCE (Debian's googletest package)")

if(POWER_GTEST_FROM_SOURCE)
    # A test dependency only: nothing of it is installed or packed.
    set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
    set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
    add_subdirectory(${POWER_GTEST_SOURCE_DIR} ${PROJECT_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
    # Its warnings are not this project's to fix.
    set_target_properties(gtest gtest_main PROPERTIES COMPILE_WARNING_AS_ERROR OFF)
    # A toolchain without exceptions (WASI's) keeps GoogleTest without them,
    # though GoogleTest's own flags ask for them.
    if(DEFINED POWER_CXX_EXCEPTIONS AND NOT POWER_CXX_EXCEPTIONS)
        set_property(TARGET gtest gtest_main APPEND_STRING PROPERTY COMPILE_FLAGS " -fno-exceptions")
        target_compile_definitions(gtest PUBLIC GTEST_HAS_STREAM_REDIRECTION=0)
    endif()
    # It names its own targets GTest::gtest and GTest::gtest_main, as the
    # installed package does.
else()
    find_package(GTest 1.10 REQUIRED)
endif()
