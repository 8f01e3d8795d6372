# power_make_msi(FOLDER VERSION EPOCH MSI): the Windows installer MSI of the
# files of FOLDER (the Windows zip's: power.exe and its documents), for
# version VERSION, with wixl and msibuild (Debian's wixl and msitools) and
# faketime. It installs them into C:\Program Files\power\ and puts that
# folder on the system PATH; uninstalling removes both, and a later version
# replaces it.
#
# The same files give the same bytes: wixl writes the time into the
# package and the cabinet, so both tools run at EPOCH (the release date),
# and the package code, which wixl draws at random, is made from a hash of
# everything the package holds, so that it changes whenever they do.
#
# Also a script, for a package of another version from the same files:
#   cmake -DFOLDER=... -DVERSION=... -DEPOCH=... -DMSI=... -P MakeWindowsInstaller.cmake

include(${CMAKE_CURRENT_LIST_DIR}/Archives.cmake)

# Made once for power: its codes are made from this one and a name (a
# UUID of version 5), and its upgrade code is this one for good.
set(power_msi_namespace 9d3eae0a-518a-46de-b54f-8a8894ef4a86)
set(power_msi_upgrade_code 1DF3FB27-0AD8-46B5-AD9B-492599E55833)

function(power_msi_code name out)
    string(UUID code NAMESPACE ${power_msi_namespace} NAME "${name}" TYPE SHA1 UPPER)
    set(${out} ${code} PARENT_SCOPE)
endfunction()

function(power_make_msi folder version epoch msi)
    foreach(tool IN ITEMS wixl msibuild faketime)
        find_program(power_${tool} ${tool})
        if(NOT power_${tool})
            message(FATAL_ERROR "The Windows installer needs ${tool}: apt-get install wixl msitools faketime")
        endif()
    endforeach()

    # One component a file, each its own key path.
    file(GLOB files LIST_DIRECTORIES false RELATIVE ${folder} ${folder}/*)
    list(SORT files)
    set(components "")
    set(component_refs "")
    set(contents "")
    foreach(file IN LISTS files)
        string(MAKE_C_IDENTIFIER "${file}" id)
        power_msi_code("component ${file} ${version}" guid)
        string(APPEND components
            "          <Component Id=\"${id}\" Guid=\"${guid}\" Win64=\"yes\">\n"
            "            <File Id=\"${id}\" Name=\"${file}\" Source=\"${file}\" KeyPath=\"yes\" />\n"
            "          </Component>\n")
        string(APPEND component_refs "      <ComponentRef Id=\"${id}\" />\n")
        file(SHA256 ${folder}/${file} hash)
        string(APPEND contents "${file} ${hash}\n")
    endforeach()
    list(FIND files power.exe program)
    if(program EQUAL -1)
        message(FATAL_ERROR "${folder} holds no power.exe")
    endif()
    power_msi_code("product ${version}" product_code)
    set(upgrade_code ${power_msi_upgrade_code})
    set(work ${msi}.sources)  # what wixl and msibuild are given
    file(MAKE_DIRECTORY ${work})
    configure_file(${CMAKE_CURRENT_FUNCTION_LIST_DIR}/../packaging/windows/power.wxs.in
        ${work}/power.wxs @ONLY)
    # The folder on the system PATH ('*'), added when installed ('='), taken
    # away when removed ('-'), after what it already holds ('[~];'), as an
    # Environment table (msibuild imports a table from its text form), and
    # the actions that apply it.
    string(JOIN "\n" environment_table
        "Environment\tName\tValue\tComponent_"
        "s72\tl255\tL255\ts72"
        "Environment\tEnvironment"
        "PATH\t=-*PATH\t[~];[INSTALLDIR]\tpower_exe\n")
    file(WRITE ${work}/Environment.idt "${environment_table}")
    set(sequence "INSERT INTO `InstallExecuteSequence` (`Action`, `Sequence`) VALUES")
    set(environment_actions
        -q "${sequence} ('RemoveEnvironmentStrings', 3300)"
        -q "${sequence} ('WriteEnvironmentStrings', 5200)")

    # The package code: a hash of everything the package is made of, the
    # source wixl is given, each file, and what msibuild adds.
    file(READ ${work}/power.wxs source)
    string(SHA256 package_hash "${source}${contents}${environment_table}${environment_actions}")
    power_msi_code("package ${package_hash}" package_code)

    # The files' times go into the cabinet.
    power_normalise_tree(${folder} ${epoch})
    # The clock stopped at EPOCH, in faketime's form for it.
    set(saved_epoch "$ENV{SOURCE_DATE_EPOCH}")
    set(ENV{SOURCE_DATE_EPOCH} ${epoch})
    string(TIMESTAMP stopped_at "%Y-%m-%d %H:%M:%S" UTC)
    set(ENV{SOURCE_DATE_EPOCH} "${saved_epoch}")
    set(at_epoch ${CMAKE_COMMAND} -E env TZ=UTC ${power_faketime} -f "${stopped_at}")
    file(REMOVE ${msi})
    # wixl takes each file's source from where it runs.
    execute_process(
        COMMAND ${at_epoch} ${power_wixl} --arch x64 --output ${msi} ${work}/power.wxs
        COMMAND_ERROR_IS_FATAL ANY WORKING_DIRECTORY ${folder})
    execute_process(
        COMMAND ${at_epoch} ${power_msibuild} ${msi} -i ${work}/Environment.idt
            ${environment_actions}
        COMMAND_ERROR_IS_FATAL ANY)
    execute_process(
        COMMAND ${at_epoch} ${power_msibuild} ${msi} -s "power ${version}" power "x64;1033"
            "{${package_code}}"
        COMMAND_ERROR_IS_FATAL ANY)
endfunction()

if(CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE)
    power_make_msi(${FOLDER} ${VERSION} ${EPOCH} ${MSI})
endif()
