# Run by `cpack -G External` for WASI (see Install.cmake): the staged,
# stripped power.wasm, named power-<version>-wasi.wasm. It holds no time and
# no path, so the same sources give the same bytes.

set(module ${CPACK_TOPLEVEL_DIRECTORY}/power-${CPACK_PACKAGE_VERSION}-wasi.wasm)
file(COPY_FILE ${CPACK_TEMPORARY_DIRECTORY}/${CPACK_PACKAGING_INSTALL_PREFIX}/bin/power.wasm ${module})
set(CPACK_EXTERNAL_BUILT_PACKAGES ${module})
