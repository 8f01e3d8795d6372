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
find_program(POWER_NPM npm REQUIRED)

add_executable(power_page ${PROJECT_SOURCE_DIR}/src/main.cpp
    ${PROJECT_SOURCE_DIR}/web/asyncify_save_area.cpp)
target_link_libraries(power_page PRIVATE power_program)
target_link_options(power_page PRIVATE LINKER:--export=power_asyncify_save_area)

# power.wasm and power-wasm.js are made in web-parts/; the page's folder,
# web/, is written whole from its parts by write-page.mjs.
set(power_parts_dir ${PROJECT_BINARY_DIR}/web-parts)
set(power_web_dir ${PROJECT_BINARY_DIR}/web)
file(MAKE_DIRECTORY ${power_parts_dir})
set(power_onlylist ${CMAKE_CURRENT_BINARY_DIR}/asyncify-onlylist.txt)
add_custom_command(OUTPUT ${power_onlylist}
    COMMAND ${POWER_NODE} --no-warnings ${PROJECT_SOURCE_DIR}/cmake/asyncify-onlylist.mjs
            ${POWER_WASM_OPT} $<TARGET_FILE:power_page> ${power_onlylist}
    DEPENDS power_page ${PROJECT_SOURCE_DIR}/cmake/asyncify-onlylist.mjs
    COMMENT "Finding the functions that reach fd_read"
    VERBATIM)
add_custom_command(OUTPUT ${power_parts_dir}/power.wasm
    COMMAND ${POWER_WASM_OPT} $<TARGET_FILE:power_page> --asyncify
            --pass-arg=asyncify-imports@wasi_snapshot_preview1.fd_read
            --pass-arg=asyncify-onlylist@@${power_onlylist}
            --flatten --rereloop -Oz -Oz --strip-debug --strip-producers
            -o ${power_parts_dir}/power.wasm
    DEPENDS power_page ${power_onlylist}
    COMMENT "Making power.wasm for the page"
    VERBATIM)
add_custom_command(OUTPUT ${power_parts_dir}/power-wasm.js
    COMMAND ${POWER_NODE} ${PROJECT_SOURCE_DIR}/cmake/wasm-to-script.mjs
            ${power_parts_dir}/power.wasm ${power_parts_dir}/power-wasm.js
    DEPENDS ${power_parts_dir}/power.wasm ${PROJECT_SOURCE_DIR}/cmake/wasm-to-script.mjs
    VERBATIM)

# The one list of the page's files. Hashed ones are named by their content
# (power.1a2b3c4d.js), as index.html names them, so that a page never runs
# with files of two releases, whatever a cache holds, and a visitor fetches
# only what a release changed; kept ones keep their names. The service worker
# keeps index.html, the hashed and the kept files; the copied ones it does
# not: power-wasm.js serves the page opened as a file, where no worker runs.
set(power_page_arguments
    ${PROJECT_SOURCE_DIR}/web/index.html ${PROJECT_SOURCE_DIR}/web/service-worker.js.in
    --hashed ${power_parts_dir}/power.wasm ${PROJECT_SOURCE_DIR}/web/power.css
             ${PROJECT_SOURCE_DIR}/web/power.js
    --kept ${PROJECT_SOURCE_DIR}/web/manifest.webmanifest ${PROJECT_SOURCE_DIR}/web/icon.svg
    --copied ${power_parts_dir}/power-wasm.js ${PROJECT_SOURCE_DIR}/LICENSE)
# terser and clean-css, for write-page.mjs, as web/package-lock.json pins them.
set(power_page_tools ${PROJECT_BINARY_DIR}/web-tools)
add_custom_command(OUTPUT ${power_page_tools}/node_modules/.package-lock.json
    COMMAND ${CMAKE_COMMAND} -E copy ${PROJECT_SOURCE_DIR}/web/package.json
            ${PROJECT_SOURCE_DIR}/web/package-lock.json ${power_page_tools}
    COMMAND ${POWER_NPM} ci --no-audit --no-fund --silent
    WORKING_DIRECTORY ${power_page_tools}
    DEPENDS ${PROJECT_SOURCE_DIR}/web/package.json ${PROJECT_SOURCE_DIR}/web/package-lock.json
    COMMENT "Installing terser and clean-css, which minify the page's scripts and style"
    VERBATIM)
file(MAKE_DIRECTORY ${power_page_tools})
set(power_write_page ${POWER_NODE} ${PROJECT_SOURCE_DIR}/cmake/write-page.mjs)
set(power_page_parts ${power_page_arguments})
list(FILTER power_page_parts EXCLUDE REGEX "^--")
add_custom_command(OUTPUT ${power_web_dir}/index.html ${power_web_dir}/service-worker.js
    COMMAND ${power_write_page} ${power_web_dir} ${PROJECT_VERSION} ${power_page_tools}
            ${power_page_arguments}
    DEPENDS ${power_page_parts} ${PROJECT_SOURCE_DIR}/cmake/write-page.mjs
            ${power_page_tools}/node_modules/.package-lock.json
    COMMENT "Writing the page's folder, its files named by their hashes"
    VERBATIM)
add_custom_target(web ALL DEPENDS ${power_web_dir}/index.html)
