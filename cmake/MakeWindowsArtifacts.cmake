# Run by `cpack -G External` for Windows (see Install.cmake), once cpack has
# installed the stripped build in its staging folder (named as the zip is,
# packaging/artifacts):
# adds the manual page rendered as plain text (manual.txt, by groff), gives
# every text file Windows' line ends, and zips the folder as
# power-<version>-win64.zip (Archives.cmake); then makes the installer of
# the same files, power-<version>-win64.msi (MakeWindowsInstaller.cmake).

include(${CMAKE_CURRENT_LIST_DIR}/Archives.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/MakeWindowsInstaller.cmake)
set(folder ${CPACK_TEMPORARY_DIRECTORY})

# grotty's -c -b -o -u: no escape sequences and no overstriking, only
# printable ASCII.
find_program(groff_program groff REQUIRED)
execute_process(COMMAND ${groff_program} -man -Tascii -P-cbou ${CPACK_POWER_MANUAL}
    OUTPUT_FILE ${folder}/manual.txt RESULT_VARIABLE status)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "groff could not render ${CPACK_POWER_MANUAL}")
endif()

file(GLOB texts ${folder}/*.md ${folder}/*.txt ${folder}/LICENSE)
foreach(text IN LISTS texts)
    file(READ ${text} content)
    string(REPLACE "\r\n" "\n" content "${content}")
    string(REPLACE "\n" "\r\n" content "${content}")
    file(WRITE ${text} "${content}")
endforeach()

set(zip ${CPACK_TOPLEVEL_DIRECTORY}/${CPACK_POWER_ZIP})
power_make_zip(${folder} ${CPACK_POWER_SOURCE_DATE_EPOCH} ${zip})
set(msi ${CPACK_TOPLEVEL_DIRECTORY}/${CPACK_POWER_MSI})
power_make_msi(${folder} ${CPACK_PACKAGE_VERSION} ${CPACK_POWER_SOURCE_DATE_EPOCH} ${msi})
set(CPACK_EXTERNAL_BUILT_PACKAGES ${zip} ${msi})
