# A run of power costs little more than process start-up, and a dynamically
# linked C++ program spends most of its start-up in the dynamic loader
# resolving libstdc++. Linked fully statically it starts about as fast as a
# static C program.
#
# power_lean_code: compile options that let the linker drop unused code.
# power_lean_executable: links an executable lean, and statically when
# POWER_STATIC is ON.
#
# Nothing is stripped here: `cmake --install --strip` strips what it installs,
# and a distribution keeps its own way of making debug symbols.

# Whether a static link works is asked only when it may be used: a build
# configured with POWER_STATIC=OFF (a sanitizer's, say) need not try one.
if(DEFINED POWER_STATIC AND NOT POWER_STATIC)
    set(POWER_CAN_LINK_STATIC FALSE)
elseif(POWER_GCC_STYLE_COMPILER AND NOT APPLE)
    include(CheckLinkerFlag)
    check_linker_flag(CXX -static POWER_CAN_LINK_STATIC)
else()
    set(POWER_CAN_LINK_STATIC FALSE)
endif()
# Static by default only as a project of its own: a parent project that adds
# power chooses how its programs link.
if(PROJECT_IS_TOP_LEVEL AND POWER_CAN_LINK_STATIC)
    set(power_static_default ON)
else()
    set(power_static_default OFF)
endif()
option(POWER_STATIC "Link power fully statically (OFF for shared system libraries)"
    ${power_static_default})
if(POWER_STATIC AND NOT POWER_CAN_LINK_STATIC)
    message(FATAL_ERROR "POWER_STATIC is ON, but this toolchain cannot link statically")
endif()

add_library(power_lean_code INTERFACE)
add_library(power_lean_executable INTERFACE)
target_link_libraries(power_lean_executable INTERFACE power_lean_code)
if(POWER_GCC_STYLE_COMPILER AND NOT APPLE)
    target_compile_options(power_lean_code INTERFACE -ffunction-sections -fdata-sections)
    target_link_options(power_lean_executable INTERFACE LINKER:--gc-sections)
endif()
if(POWER_STATIC)
    target_link_options(power_lean_executable INTERFACE -static)
endif()
# mingw's linker stamps the time of the link into a Windows executable, so
# that no two builds would be alike.
if(WIN32 AND POWER_GCC_STYLE_COMPILER)
    target_link_options(power_lean_executable INTERFACE LINKER:--no-insert-timestamp)
endif()
