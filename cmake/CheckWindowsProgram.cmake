# Checks that a Windows program stands alone and says what it is:
#   cmake -DPROGRAM=power.exe -DOBJDUMP=x86_64-w64-mingw32-objdump -DVERSION=1.0.0
#         -P CheckWindowsProgram.cmake
# It may import only DLLs that every Windows has, none of the toolchain's
# (libstdc++-6.dll, libwinpthread-1.dll), and must hold its version resource.

cmake_minimum_required(VERSION 3.21)

set(system_dlls kernel32.dll msvcrt.dll)

execute_process(COMMAND ${OBJDUMP} -p ${PROGRAM}
    OUTPUT_VARIABLE headers RESULT_VARIABLE status)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "${OBJDUMP} -p ${PROGRAM} failed")
endif()
string(REGEX MATCHALL "DLL Name: [^\n]+" imports "${headers}")
if(NOT imports)
    message(FATAL_ERROR "${PROGRAM} imports no DLL, which no Windows program can do")
endif()
foreach(import IN LISTS imports)
    string(REPLACE "DLL Name: " "" dll "${import}")
    string(TOLOWER "${dll}" dll)
    if(NOT dll IN_LIST system_dlls)
        message(FATAL_ERROR "${PROGRAM} needs ${dll}, which Windows does not have")
    endif()
endforeach()

# The resource's strings are UTF-16; a key may run on from the bytes before it.
file(STRINGS ${PROGRAM} resource_strings ENCODING UTF-16LE)
string(JOIN "\n" resource_text ${resource_strings})
foreach(expected VS_VERSION_INFO FileDescription FileVersion ProductName ProductVersion
                 LegalCopyright ${VERSION})
    string(FIND "${resource_text}" "${expected}" found)
    if(found EQUAL -1)
        message(FATAL_ERROR "${PROGRAM} has no ${expected} in its version resource")
    endif()
endforeach()
message(STATUS "${PROGRAM} imports only ${imports}, and has its version resource")
