# Windows: a VERSIONINFO resource in power.exe, made from the project's
# version and description, so that Explorer's Properties say what it is.

enable_language(RC)
configure_file(${PROJECT_SOURCE_DIR}/packaging/windows/power.rc.in
    ${PROJECT_BINARY_DIR}/power.rc @ONLY)
target_sources(power PRIVATE ${PROJECT_BINARY_DIR}/power.rc)
