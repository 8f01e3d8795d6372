# Installs the program and its manual page (on Windows, the program, the
# README and the license); tests and benchmarks are never installed.
# `cmake --install BUILD --strip` strips the program as it installs it.
#
# Packing (`cpack -G External`, the package step of the windows, wasi and
# release presets) makes the Windows zip (MakeWindowsZip.cmake), the WASI
# module (MakeWasiModule.cmake) or, in a build configured with
# POWER_RELEASE, the release artifacts (Release.cmake).

include(GNUInstallDirs)

# The date the manual page shows: the day its text last changed.
set(POWER_MANUAL_DATE 2026-12-20)
configure_file(${PROJECT_SOURCE_DIR}/doc/power.1.in ${PROJECT_BINARY_DIR}/power.1 @ONLY)

if(WIN32)
    # One folder, as a Windows user unpacks it: the program, its README and
    # its license.
    install(TARGETS power RUNTIME DESTINATION .)
    install(FILES ${PROJECT_SOURCE_DIR}/README.md ${PROJECT_SOURCE_DIR}/LICENSE DESTINATION .)
else()
    install(TARGETS power RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
    install(FILES ${PROJECT_BINARY_DIR}/power.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endif()

if(PROJECT_IS_TOP_LEVEL AND (WIN32 OR POWER_WASI OR POWER_RELEASE))
    set(CPACK_PACKAGE_NAME power)
    set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
        "raise a non-negative whole number to a non-negative whole power")
    set(CPACK_PACKAGE_DESCRIPTION
        "power asks on the console for a base and an exponent and, when both are
non-negative whole numbers, writes the base raised to the power of the
exponent with six significant digits. Anything else gets one fixed message.")
    set(CPACK_GENERATOR External)
    if(WIN32)
        set(CPACK_EXTERNAL_PACKAGE_SCRIPT ${PROJECT_SOURCE_DIR}/cmake/MakeWindowsZip.cmake)
        set(CPACK_EXTERNAL_ENABLE_STAGING ON)
        set(CPACK_STRIP_FILES ON)
    elseif(POWER_WASI)
        set(CPACK_EXTERNAL_PACKAGE_SCRIPT ${PROJECT_SOURCE_DIR}/cmake/MakeWasiModule.cmake)
        set(CPACK_EXTERNAL_ENABLE_STAGING ON)
        set(CPACK_STRIP_FILES ON)
        if(POWER_BUILD_WEB)
            set(CPACK_POWER_WEB_DIR ${PROJECT_BINARY_DIR}/web)
        endif()
    else()
        include(${PROJECT_SOURCE_DIR}/cmake/Release.cmake)
    endif()
    # Every time in an artifact is the release date; CPack's own archives
    # (the Windows zip) take it from here.
    set(CPACK_POWER_SOURCE_DATE_EPOCH ${POWER_SOURCE_DATE_EPOCH})
    set(CPACK_PROJECT_CONFIG_FILE ${PROJECT_SOURCE_DIR}/cmake/CPackProjectConfig.cmake)
    include(CPack)
endif()
