# The page in web/, for the WASI build with POWER_BUILD_WEB: power.wasm made
# able to wait for typing (binaryen's Asyncify, on fd_read alone), optimised
# for size, beside the page's HTML, CSS and JavaScript in ${build}/web.

if(NOT POWER_WASI)
    message(FATAL_ERROR "POWER_BUILD_WEB needs the WASI build (cmake/wasi.cmake)")
endif()
find_program(POWER_WASM_OPT wasm-opt REQUIRED)

set(power_web_dir ${PROJECT_BINARY_DIR}/web)
file(MAKE_DIRECTORY ${power_web_dir})
set(power_web_sources index.html power.css power.js)
set(power_web_files ${power_web_dir}/power.wasm)
add_custom_command(OUTPUT ${power_web_dir}/power.wasm
    COMMAND ${POWER_WASM_OPT} $<TARGET_FILE:power> --asyncify
            --pass-arg=asyncify-imports@wasi_snapshot_preview1.fd_read
            -Oz --strip-debug --strip-producers -o ${power_web_dir}/power.wasm
    DEPENDS power
    COMMENT "Making power.wasm for the page"
    VERBATIM)
foreach(source IN LISTS power_web_sources)
    add_custom_command(OUTPUT ${power_web_dir}/${source}
        COMMAND ${CMAKE_COMMAND} -E copy ${PROJECT_SOURCE_DIR}/web/${source} ${power_web_dir}/${source}
        DEPENDS ${PROJECT_SOURCE_DIR}/web/${source}
        VERBATIM)
    list(APPEND power_web_files ${power_web_dir}/${source})
endforeach()
add_custom_target(web ALL DEPENDS ${power_web_files})
