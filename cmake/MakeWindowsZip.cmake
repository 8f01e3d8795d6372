# Run by `cpack -G External` for Windows (see Install.cmake): zips the staged
# install as power-<version>-win64.zip (ZipFolder.cmake).

include(${CMAKE_CURRENT_LIST_DIR}/ZipFolder.cmake)
get_filename_component(top ${CPACK_TEMPORARY_DIRECTORY} NAME)  # power-<version>-win64
set(zip ${CPACK_TOPLEVEL_DIRECTORY}/${top}.zip)
power_zip_folder(${CPACK_TEMPORARY_DIRECTORY} ${zip})
set(CPACK_EXTERNAL_BUILT_PACKAGES ${zip})
