# Installs the program and its manual page (on Windows, the program and the
# documents at the top of the sources); tests and benchmarks are never
# installed.
# `cmake --install BUILD --strip` strips the program as it installs it.
#
# Packing (`cpack -G External`, the package step of the windows, wasi, web,
# linux-* presets) stages that installation, stripped, and
# makes the Windows zip and installer (MakeWindowsArtifacts.cmake), the WASI
# module, its npm package and the page's zip (MakeWasiArtifacts.cmake) or, in
# a build configured with POWER_RELEASE, the Linux release artifacts
# (Release.cmake).

include(GNUInstallDirs)

configure_file(${PROJECT_SOURCE_DIR}/doc/power.1.in ${PROJECT_BINARY_DIR}/power.1 @ONLY)

if(WIN32)
    # One folder, as a Windows user unpacks it: the program, and the README
    # with the documents it links to.
    # Stripping rewrites power.exe's PE header, with the time of the strip
    # in it unless SOURCE_DATE_EPOCH gives one: the release date, when the
    # installer's environment has none, so a stripped power.exe is the same
    # on every install.
    install(CODE "if(NOT DEFINED ENV{SOURCE_DATE_EPOCH})
        set(ENV{SOURCE_DATE_EPOCH} ${POWER_SOURCE_DATE_EPOCH})
    endif()")
    install(TARGETS power RUNTIME DESTINATION .)
    install(FILES ${PROJECT_SOURCE_DIR}/README.md ${PROJECT_SOURCE_DIR}/LICENSE
        ${PROJECT_SOURCE_DIR}/CHANGELOG.md ${PROJECT_SOURCE_DIR}/CONTRIBUTING.md DESTINATION .)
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
    # cpack installs the build, stripped, into a staging folder, and the
    # script makes the artifacts from what it finds there.
    set(CPACK_GENERATOR External)
    set(CPACK_EXTERNAL_ENABLE_STAGING ON)
    set(CPACK_STRIP_FILES ON)
    set(CPACK_POWER_SOURCE_DIR ${PROJECT_SOURCE_DIR})
    set(CPACK_POWER_SOURCE_DATE_EPOCH ${POWER_SOURCE_DATE_EPOCH})
    include(${PROJECT_SOURCE_DIR}/cmake/ArtifactNames.cmake)
    if(WIN32)
        set(CPACK_EXTERNAL_PACKAGE_SCRIPT ${PROJECT_SOURCE_DIR}/cmake/MakeWindowsArtifacts.cmake)
        set(CPACK_POWER_MANUAL ${PROJECT_BINARY_DIR}/power.1)
        # The staging folder is the zip's one folder, named as the zip is.
        power_artifact_name(CPACK_POWER_ZIP windows .zip)
        power_artifact_name(CPACK_POWER_MSI windows .msi)
        string(REGEX REPLACE "\\.zip$" "" CPACK_PACKAGE_FILE_NAME ${CPACK_POWER_ZIP})
    elseif(POWER_WASI)
        set(CPACK_EXTERNAL_PACKAGE_SCRIPT ${PROJECT_SOURCE_DIR}/cmake/MakeWasiArtifacts.cmake)
        power_artifact_name(CPACK_POWER_MODULE wasi .wasm)
        power_artifact_name(CPACK_POWER_NPM_PACKAGE wasi .tgz)
        power_artifact_name(CPACK_POWER_WEB_ZIP web .zip)
        # npm packs the module for node; its cache is the build's, not ~/.npm.
        find_program(POWER_NPM npm)
        set(CPACK_POWER_NPM ${POWER_NPM})
        set(CPACK_POWER_NPM_CACHE ${PROJECT_BINARY_DIR}/npm-cache)
        if(POWER_BUILD_WEB)
            set(CPACK_POWER_WEB_DIR ${PROJECT_BINARY_DIR}/web)
        endif()
    else()
        include(${PROJECT_SOURCE_DIR}/cmake/Release.cmake)
    endif()
    include(CPack)
endif()
