# Run by `cpack -G External` for WASI (see Install.cmake), once cpack has
# installed the stripped build in its staging folder: power.wasm, named
# power-<version>-wasi.wasm, and in a build with the page, the page's folder
# zipped as power-<version>-web.zip (Archives.cmake). Neither holds a path
# or a time of the build, so the same sources give the same bytes.

set(module ${CPACK_TOPLEVEL_DIRECTORY}/power-${CPACK_PACKAGE_VERSION}-wasi.wasm)
file(COPY_FILE ${CPACK_TEMPORARY_DIRECTORY}/${CPACK_PACKAGING_INSTALL_PREFIX}/bin/power.wasm ${module})
set(CPACK_EXTERNAL_BUILT_PACKAGES ${module})

if(CPACK_POWER_WEB_DIR)
    include(${CMAKE_CURRENT_LIST_DIR}/Archives.cmake)
    set(page ${CPACK_TOPLEVEL_DIRECTORY}/power-${CPACK_PACKAGE_VERSION}-web)
    file(REMOVE_RECURSE ${page})
    file(COPY ${CPACK_POWER_WEB_DIR}/ DESTINATION ${page})
    power_make_zip(${page} ${CPACK_POWER_SOURCE_DATE_EPOCH} ${page}.zip)
    list(APPEND CPACK_EXTERNAL_BUILT_PACKAGES ${page}.zip)
endif()
