# Run by `cpack -G External` for WASI (see Install.cmake): the staged,
# stripped power.wasm, named power-<version>-wasi.wasm, and in a build with
# the page, the page's folder zipped as power-<version>-web.zip
# (ZipFolder.cmake). Neither holds a path or a time of the build, so the
# same sources give the same bytes.

set(module ${CPACK_TOPLEVEL_DIRECTORY}/power-${CPACK_PACKAGE_VERSION}-wasi.wasm)
file(COPY_FILE ${CPACK_TEMPORARY_DIRECTORY}/${CPACK_PACKAGING_INSTALL_PREFIX}/bin/power.wasm ${module})
set(CPACK_EXTERNAL_BUILT_PACKAGES ${module})

if(CPACK_POWER_WEB_DIR)
    include(${CMAKE_CURRENT_LIST_DIR}/ZipFolder.cmake)
    set(page ${CPACK_TOPLEVEL_DIRECTORY}/power-${CPACK_PACKAGE_VERSION}-web)
    file(REMOVE_RECURSE ${page})
    # A zip keeps each file's mode: the same for every file, whatever the
    # umask of the clone they came from.
    file(COPY ${CPACK_POWER_WEB_DIR}/ DESTINATION ${page}
        FILE_PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
    power_zip_folder(${page} ${page}.zip)
    list(APPEND CPACK_EXTERNAL_BUILT_PACKAGES ${page}.zip)
endif()
