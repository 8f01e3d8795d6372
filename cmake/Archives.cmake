# The one way every archive of a release is made (the tarballs, the .deb,
# the .rpm and the zips): its files are first normalised, so that an archive
# depends on nothing but their names and contents, whatever the umask, the
# file system and the time of the build. Needs GNU coreutils, findutils and,
# for these functions, GNU tar and gzip, or Info-ZIP's zip (Debian's zip).

# power_normalise_tree(FOLDER EPOCH): each folder 0755, each file 0644, or
# 0755 when it is a program, and every time EPOCH (the release date).
function(power_normalise_tree folder epoch)
    foreach(command IN ITEMS "chmod;-R;u=rwX,go=rX;--;${folder}"
            "find;${folder};-exec;touch;-h;-d;@${epoch};--;{};+")
        execute_process(COMMAND ${command} RESULT_VARIABLE status)
        if(NOT status EQUAL 0)
            message(FATAL_ERROR "normalising ${folder} failed at: ${command}")
        endif()
    endforeach()
endfunction()

# power_make_tarball(FOLDER EPOCH ARCHIVE): FOLDER, as its own name, into the
# .tar.gz ARCHIVE, its members sorted by name and owned by root; gzip -n
# writes no name and no time.
function(power_make_tarball folder epoch archive)
    power_normalise_tree(${folder} ${epoch})
    get_filename_component(parent ${folder} DIRECTORY)
    get_filename_component(top ${folder} NAME)
    execute_process(
        COMMAND tar --create --format=gnu --sort=name --owner=0 --group=0 --numeric-owner
                --file=- -C ${parent} ${top}
        COMMAND gzip -9n
        OUTPUT_FILE ${archive} RESULT_VARIABLE statuses)
    if(NOT statuses MATCHES "^0(;0)*$")
        message(FATAL_ERROR "making ${archive} failed: ${statuses}")
    endif()
endfunction()

# power_make_zip(FOLDER EPOCH ARCHIVE): FOLDER, as its own name, into the zip
# ARCHIVE, its files in order of name. zip -X keeps no owner and no extra
# times; a zip holds local time, which in UTC is the same everywhere.
function(power_make_zip folder epoch archive)
    find_program(zip_program zip REQUIRED)
    power_normalise_tree(${folder} ${epoch})
    get_filename_component(parent ${folder} DIRECTORY)
    file(GLOB_RECURSE files LIST_DIRECTORIES false RELATIVE ${parent} ${folder}/*)
    list(SORT files)
    file(REMOVE ${archive})
    execute_process(COMMAND ${CMAKE_COMMAND} -E env TZ=UTC ${zip_program} -q -X -9 ${archive} -- ${files}
        WORKING_DIRECTORY ${parent} RESULT_VARIABLE status)
    if(NOT status EQUAL 0)
        message(FATAL_ERROR "making ${archive} failed (${status})")
    endif()
endfunction()

# Also a script, for the zip of a folder unpacked from one, a file in it
# changed (packaging/sign-windows, packaging/compare-dist):
#   cmake -DFOLDER=... -DEPOCH=... -DZIP=... -P Archives.cmake
if(CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE)
    power_make_zip(${FOLDER} ${EPOCH} ${ZIP})
endif()
