# power_zip_folder(FOLDER ZIP): zips FOLDER, as its own name, into ZIP with
# Info-ZIP's zip (Debian's zip), the same bytes from the same files. CPack's
# own ZIP writer takes the members in the order the file system lists them,
# and records each one's access and change times, so no two builds would be
# alike. Here the members are sorted by name, their one recorded time is
# SOURCE_DATE_EPOCH (the release date, CPackProjectConfig.cmake), and
# nothing else of the file system is kept.

function(power_zip_folder folder zip)
    find_program(zip_program zip REQUIRED)
    get_filename_component(parent ${folder} DIRECTORY)
    get_filename_component(top ${folder} NAME)
    file(GLOB_RECURSE files LIST_DIRECTORIES false RELATIVE ${parent} ${folder}/*)
    list(SORT files)
    file(REMOVE ${zip})
    # A zip holds local time: in UTC it is the same everywhere.
    foreach(command IN ITEMS "touch;-d;@$ENV{SOURCE_DATE_EPOCH};--"
            "${CMAKE_COMMAND};-E;env;TZ=UTC;${zip_program};-q;-X;-9;${zip};--")
        execute_process(COMMAND ${command} ${files} WORKING_DIRECTORY ${parent}
            RESULT_VARIABLE status)
        if(NOT status EQUAL 0)
            message(FATAL_ERROR "making ${zip} failed at: ${command}")
        endif()
    endforeach()
endfunction()
