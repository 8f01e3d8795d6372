# Run by `cpack -G External` for Windows (see Install.cmake): zips the staged
# install as power-<version>-win64.zip with Info-ZIP's zip (Debian's zip).
# CPack's own ZIP writer takes the members in the order the file system lists
# them, and records each one's access and change times, so no two builds
# would be alike. Here the members are sorted by name, their one recorded
# time is the release date, and nothing else of the file system is kept.

find_program(zip_program zip REQUIRED)
get_filename_component(stage_parent ${CPACK_TEMPORARY_DIRECTORY} DIRECTORY)
get_filename_component(top ${CPACK_TEMPORARY_DIRECTORY} NAME)  # power-<version>-win64
file(GLOB_RECURSE files LIST_DIRECTORIES false RELATIVE ${stage_parent}
    ${CPACK_TEMPORARY_DIRECTORY}/*)
list(SORT files)

function(run)
    execute_process(COMMAND ${ARGN} WORKING_DIRECTORY ${stage_parent} RESULT_VARIABLE status)
    if(NOT status EQUAL 0)
        message(FATAL_ERROR "making ${top}.zip failed at: ${ARGN}")
    endif()
endfunction()

# SOURCE_DATE_EPOCH is the release date (CPackProjectConfig.cmake). A zip
# holds local time: in UTC it is the same everywhere.
set(zip ${CPACK_TOPLEVEL_DIRECTORY}/${top}.zip)
file(REMOVE ${zip})
run(touch -d @$ENV{SOURCE_DATE_EPOCH} -- ${files})
run(${CMAKE_COMMAND} -E env TZ=UTC ${zip_program} -q -X -9 ${zip} -- ${files})
set(CPACK_EXTERNAL_BUILT_PACKAGES ${zip})
