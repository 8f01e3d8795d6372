# Run by `cpack -G External` for WASI (see Install.cmake), once cpack has
# installed the stripped build in its staging folder: power.wasm, named as
# packaging/artifacts says (power-<version>-wasi.wasm); its npm package,
# power-wasi-<version>.tgz; and
# in a build with the page, the page's folder zipped as
# power-<version>-web.zip (Archives.cmake). None holds a path or a time of
# the build, so the same sources give the same bytes.

set(staged ${CPACK_TEMPORARY_DIRECTORY}/${CPACK_PACKAGING_INSTALL_PREFIX})
set(module ${CPACK_TOPLEVEL_DIRECTORY}/${CPACK_POWER_MODULE})
file(COPY_FILE ${staged}/bin/power.wasm ${module})
set(CPACK_EXTERNAL_BUILT_PACKAGES ${module})

# The npm package: the same module, the runner the tests run it with, the
# manual page, README and license. npm pack gives every member the same
# time and mode of its own, so only names and contents count.
if(NOT CPACK_POWER_NPM)
    message(FATAL_ERROR "The npm package needs npm: apt-get install npm")
endif()
set(npm_folder ${CPACK_TOPLEVEL_DIRECTORY}/npm-package)
file(REMOVE_RECURSE ${npm_folder})
set(sources ${CPACK_POWER_SOURCE_DIR})
# Modes set here, not taken from a checkout's umask.
set(readable OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
configure_file(${sources}/packaging/npm/package.json.in ${npm_folder}/package.json @ONLY
    FILE_PERMISSIONS ${readable})
file(COPY ${sources}/packaging/npm/wasi-run.mjs ${sources}/README.md ${sources}/LICENSE
    ${staged}/share/man/man1/power.1 ${staged}/bin/power.wasm
    DESTINATION ${npm_folder} FILE_PERMISSIONS ${readable})
file(COPY ${sources}/packaging/npm/power.mjs DESTINATION ${npm_folder}
    FILE_PERMISSIONS ${readable} OWNER_EXECUTE GROUP_EXECUTE WORLD_EXECUTE)
execute_process(
    COMMAND ${CMAKE_COMMAND} -E env npm_config_cache=${CPACK_POWER_NPM_CACHE}
        npm_config_update_notifier=false npm_config_fund=false
        ${CPACK_POWER_NPM} pack --silent --pack-destination ${CPACK_TOPLEVEL_DIRECTORY}
    WORKING_DIRECTORY ${npm_folder} OUTPUT_VARIABLE packed OUTPUT_STRIP_TRAILING_WHITESPACE
    COMMAND_ERROR_IS_FATAL ANY)
# npm names the package from package.json's name and version.
if(NOT packed STREQUAL CPACK_POWER_NPM_PACKAGE)
    message(FATAL_ERROR
        "npm packed ${packed}, but packaging/artifacts names ${CPACK_POWER_NPM_PACKAGE}")
endif()
list(APPEND CPACK_EXTERNAL_BUILT_PACKAGES ${CPACK_TOPLEVEL_DIRECTORY}/${packed})

if(CPACK_POWER_WEB_DIR)
    include(${CMAKE_CURRENT_LIST_DIR}/Archives.cmake)
    string(REGEX REPLACE "\\.zip$" "" page ${CPACK_POWER_WEB_ZIP})
    set(page ${CPACK_TOPLEVEL_DIRECTORY}/${page})
    file(REMOVE_RECURSE ${page})
    file(COPY ${CPACK_POWER_WEB_DIR}/ DESTINATION ${page})
    power_make_zip(${page} ${CPACK_POWER_SOURCE_DATE_EPOCH} ${page}.zip)
    list(APPEND CPACK_EXTERNAL_BUILT_PACKAGES ${page}.zip)
endif()
