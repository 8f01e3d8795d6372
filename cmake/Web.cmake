# The page in web/, for the WASI build with POWER_BUILD_WEB, in ${build}/web:
# its HTML (which shows the version), CSS and JavaScript, its service worker
# (which keeps the page's files, each with its hash), its manifest and icon,
# the license, and power.wasm: the program with the
# page's Asyncify save area, made able to wait for typing (binaryen's
# Asyncify, on fd_read alone) and optimised for size; and power-wasm.js, the
# same bytes as a script for the page opened as a file.
#
# Asyncify instruments only the functions that a call stack reaching fd_read
# passes through, as a run under node finds them (asyncify-onlylist.mjs):
# every other function would grow the module and gain nothing. Flattened and
# rerelooped before it is optimised for size, twice, the module is smaller
# again (CONTRIBUTING.md has the sizes).

if(NOT POWER_WASI)
    message(FATAL_ERROR "POWER_BUILD_WEB needs the WASI build (cmake/wasi.cmake)")
endif()
find_program(POWER_WASM_OPT wasm-opt REQUIRED)

add_executable(power_page ${PROJECT_SOURCE_DIR}/src/main.cpp
    ${PROJECT_SOURCE_DIR}/web/asyncify_save_area.cpp)
target_link_libraries(power_page PRIVATE power_program)
target_link_options(power_page PRIVATE LINKER:--export=power_asyncify_save_area)

set(power_web_dir ${PROJECT_BINARY_DIR}/web)
file(MAKE_DIRECTORY ${power_web_dir})
set(power_web_files ${power_web_dir}/power.wasm ${power_web_dir}/power-wasm.js)
set(power_onlylist ${CMAKE_CURRENT_BINARY_DIR}/asyncify-onlylist.txt)
add_custom_command(OUTPUT ${power_onlylist}
    COMMAND ${POWER_NODE} --no-warnings ${PROJECT_SOURCE_DIR}/cmake/asyncify-onlylist.mjs
            ${POWER_WASM_OPT} $<TARGET_FILE:power_page> ${power_onlylist}
    DEPENDS power_page ${PROJECT_SOURCE_DIR}/cmake/asyncify-onlylist.mjs
    COMMENT "Finding the functions that reach fd_read"
    VERBATIM)
add_custom_command(OUTPUT ${power_web_dir}/power.wasm
    COMMAND ${POWER_WASM_OPT} $<TARGET_FILE:power_page> --asyncify
            --pass-arg=asyncify-imports@wasi_snapshot_preview1.fd_read
            --pass-arg=asyncify-onlylist@@${power_onlylist}
            --flatten --rereloop -Oz -Oz --strip-debug --strip-producers
            -o ${power_web_dir}/power.wasm
    DEPENDS power_page ${power_onlylist}
    COMMENT "Making power.wasm for the page"
    VERBATIM)
add_custom_command(OUTPUT ${power_web_dir}/power-wasm.js
    COMMAND ${POWER_NODE} ${PROJECT_SOURCE_DIR}/cmake/wasm-to-script.mjs
            ${power_web_dir}/power.wasm ${power_web_dir}/power-wasm.js
    DEPENDS ${power_web_dir}/power.wasm ${PROJECT_SOURCE_DIR}/cmake/wasm-to-script.mjs
    VERBATIM)
foreach(source IN ITEMS web/power.css web/power.js web/manifest.webmanifest web/icon.svg LICENSE)
    get_filename_component(name ${source} NAME)
    add_custom_command(OUTPUT ${power_web_dir}/${name}
        COMMAND ${CMAKE_COMMAND} -E copy ${PROJECT_SOURCE_DIR}/${source} ${power_web_dir}/${name}
        DEPENDS ${PROJECT_SOURCE_DIR}/${source}
        VERBATIM)
    list(APPEND power_web_files ${power_web_dir}/${name})
endforeach()
configure_file(${PROJECT_SOURCE_DIR}/web/index.html ${power_web_dir}/index.html @ONLY)

# What a visit fetches, which the service worker keeps: the one list of the
# page's files, which the worker is written from.
set(power_page_files index.html power.css power.js power.wasm manifest.webmanifest icon.svg)
list(TRANSFORM power_page_files PREPEND ${power_web_dir}/ OUTPUT_VARIABLE power_page_paths)
add_custom_command(OUTPUT ${power_web_dir}/service-worker.js
    COMMAND ${POWER_NODE} ${PROJECT_SOURCE_DIR}/cmake/service-worker.mjs
            ${PROJECT_SOURCE_DIR}/web/service-worker.js.in ${power_web_dir}/service-worker.js
            ${power_web_dir} ${power_page_files}
    DEPENDS ${power_page_paths} ${PROJECT_SOURCE_DIR}/web/service-worker.js.in
            ${PROJECT_SOURCE_DIR}/cmake/service-worker.mjs
    COMMENT "Writing the service worker, with the hashes of the page's files"
    VERBATIM)
list(APPEND power_web_files ${power_web_dir}/service-worker.js)
add_custom_target(web ALL DEPENDS ${power_web_files})
