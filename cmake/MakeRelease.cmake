# Run by `cpack -G External` (see Release.cmake): makes the three release
# artifacts in the build folder. Reproducible: every timestamp is
# CPACK_POWER_SOURCE_DATE_EPOCH, archive members are sorted by name with
# owner root and modes set here, whatever the umask and the file system, and
# gzip writes no name and no time. Needs GNU tar, gzip, dpkg-deb and, for the
# source tarball, git.

set(maintainer "${CPACK_POWER_DEB_MAINTAINER}")  # checked when configuring
set(version ${CPACK_PACKAGE_VERSION})
set(epoch ${CPACK_POWER_SOURCE_DATE_EPOCH})
set(source_dir ${CPACK_POWER_SOURCE_DIR})
set(work ${CPACK_TOPLEVEL_DIRECTORY}/release)
file(REMOVE_RECURSE ${work})
file(MAKE_DIRECTORY ${work})

foreach(tool tar gzip)
    find_program(${tool}_program ${tool} REQUIRED)
endforeach()

function(run)
    execute_process(COMMAND ${ARGN} RESULT_VARIABLE status)
    if(NOT status EQUAL 0)
        string(REPLACE ";" " " command "${ARGN}")
        message(FATAL_ERROR "failed (${status}): ${command}")
    endif()
endfunction()

# Copies source to destination with read access for all, and execution too
# when executable is given.
function(stage source destination)
    set(permissions OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
    if(ARGN STREQUAL "executable")
        list(APPEND permissions OWNER_EXECUTE GROUP_EXECUTE WORLD_EXECUTE)
    endif()
    get_filename_component(folder ${destination} DIRECTORY)
    file(MAKE_DIRECTORY ${folder})
    file(COPY_FILE ${source} ${destination})
    file(CHMOD ${destination} PERMISSIONS ${permissions})
endfunction()

# gzip -9n: the same bytes for the same input, with no name and no time.
function(stage_gzipped source destination)
    get_filename_component(folder ${destination} DIRECTORY)
    file(MAKE_DIRECTORY ${folder})
    execute_process(COMMAND ${gzip_program} -9n -c ${source}
        OUTPUT_FILE ${destination} RESULT_VARIABLE status)
    if(NOT status EQUAL 0)
        message(FATAL_ERROR "gzip failed on ${source}")
    endif()
    file(CHMOD ${destination} PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
endfunction()

# Folders made under another umask are set to 0755.
function(set_folder_modes root)
    file(GLOB_RECURSE folders LIST_DIRECTORIES true ${root}/*)
    foreach(folder IN LISTS root folders)
        if(IS_DIRECTORY ${folder})
            file(CHMOD ${folder} PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE
                GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
        endif()
    endforeach()
endfunction()

# tar's options for an archive that depends on nothing but its members'
# names and contents; --mode sets every member's mode, whatever the umask.
set(tar_normalised --format=gnu --sort=name --mtime=@${epoch} --owner=0 --group=0
    --numeric-owner --mode=u=rwX,go=rX)

# Writes a .tar.gz of the members named, taken from folder.
function(make_tarball archive folder)
    execute_process(
        COMMAND ${tar_program} --create ${tar_normalised} --file=- -C ${folder} ${ARGN}
        COMMAND ${gzip_program} -9n
        OUTPUT_FILE ${archive} RESULT_VARIABLE statuses)
    if(NOT statuses MATCHES "^0(;0)*$")
        message(FATAL_ERROR "making ${archive} failed: ${statuses}")
    endif()
endfunction()

set(built)

# What the build installs, stripped: the program and its manual page. A
# DESTDIR in the environment would move the installation elsewhere.
set(installed ${work}/installed)
run(${CMAKE_COMMAND} -E env --unset=DESTDIR
    ${CMAKE_COMMAND} --install ${CPACK_POWER_BINARY_DIR} --prefix ${installed} --strip)
set(program ${installed}/bin/power)
set(manual ${installed}/share/man/man1/power.1)

# The static binary for any Linux on this CPU, with its documents.
set(binary_name power-${version}-${CPACK_POWER_SYSTEM})
set(binary_root ${work}/${binary_name})
stage(${program} ${binary_root}/power executable)
stage(${manual} ${binary_root}/power.1)
foreach(document README.md LICENSE CHANGELOG.md)
    stage(${source_dir}/${document} ${binary_root}/${document})
endforeach()
make_tarball(${work}/${binary_name}.tar.gz ${work} ${binary_name})
list(APPEND built ${work}/${binary_name}.tar.gz)

# The sources: exactly the tracked files, under power-<version>/.
find_program(git_program git)
if(git_program AND EXISTS ${source_dir}/.git)
    execute_process(COMMAND ${git_program} -C ${source_dir} ls-files -z
        OUTPUT_FILE ${work}/tracked RESULT_VARIABLE status)
    if(NOT status EQUAL 0)
        message(FATAL_ERROR "git ls-files failed in ${source_dir}")
    endif()
    execute_process(COMMAND ${git_program} -C ${source_dir} status --porcelain
        --untracked-files=no OUTPUT_VARIABLE changes)
    if(NOT changes STREQUAL "")
        message(WARNING "Tracked files have changes that are not committed: the source "
            "tarball holds them as they are, so no clone of a commit rebuilds it")
    endif()
    make_tarball(${work}/power-${version}.tar.gz ${source_dir}
        --null --files-from=${work}/tracked --transform=s,^,power-${version}/,)
    list(APPEND built ${work}/power-${version}.tar.gz)
else()
    message(STATUS "Not a git checkout: no source tarball, which lists the tracked files")
endif()

# The Debian package.
find_program(dpkg_deb_program dpkg-deb REQUIRED)
set(architecture ${CPACK_POWER_DEB_ARCHITECTURE})

set(deb_root ${work}/deb)
set(doc ${deb_root}/usr/share/doc/power)
stage(${program} ${deb_root}/usr/bin/power executable)
stage_gzipped(${manual} ${deb_root}/usr/share/man/man1/power.1.gz)
stage(${source_dir}/packaging/debian/power.lintian-overrides
    ${deb_root}/usr/share/lintian/overrides/power)

# copyright, in Debian's machine-readable format, with the license's text.
string(REGEX REPLACE "^Copyright \\(c\\) " "" copyright "${CPACK_POWER_COPYRIGHT}")
file(READ ${source_dir}/LICENSE license_text)
string(REGEX REPLACE "^.*\n(Permission )" "\\1" license_text "${license_text}")
string(STRIP "${license_text}" license_text)
string(REGEX REPLACE "\n\n" "\n.\n" license_text "${license_text}")
string(REPLACE "\n" "\n " license " ${license_text}")
configure_file(${source_dir}/packaging/debian/copyright.in ${work}/copyright @ONLY)
stage(${work}/copyright ${doc}/copyright)

# changelog, in Debian's format, from CHANGELOG.md: each "## VERSION - DATE"
# section becomes an entry, its "- " items the entry's items.
file(READ ${source_dir}/CHANGELOG.md rest)
set(debian_changelog "")
string(FIND "${rest}" "\n## " start)
while(start GREATER -1)
    math(EXPR start "${start} + 4")
    string(SUBSTRING "${rest}" ${start} -1 rest)
    string(FIND "${rest}" "\n## " next)
    string(SUBSTRING "${rest}" 0 ${next} section)
    set(start ${next})
    if(NOT section MATCHES "^([^ \n]+) - ([0-9]+-[0-9]+-[0-9]+)\n")
        message(FATAL_ERROR "CHANGELOG.md: a heading is not \"## VERSION - YYYY-MM-DD\"")
    endif()
    set(entry_version ${CMAKE_MATCH_1})
    set(entry_date ${CMAKE_MATCH_2})
    string(FIND "${section}" "\n" heading_end)
    string(SUBSTRING "${section}" ${heading_end} -1 items)
    string(STRIP "${items}" items)
    string(REGEX REPLACE "\n- " "\n  * " items "\n${items}")
    string(REGEX REPLACE "\n  ([^ *])" "\n    \\1" items "${items}")
    string(SUBSTRING "${items}" 1 -1 items)
    execute_process(COMMAND ${CMAKE_COMMAND} -E env LC_ALL=C date -u -R -d ${entry_date}
        OUTPUT_VARIABLE entry_time OUTPUT_STRIP_TRAILING_WHITESPACE)
    string(APPEND debian_changelog
        "power (${entry_version}) unstable; urgency=medium\n\n${items}\n\n"
        " -- ${maintainer}  ${entry_time}\n\n")
endwhile()
string(STRIP "${debian_changelog}" debian_changelog)
file(WRITE ${work}/changelog "${debian_changelog}\n")
stage_gzipped(${work}/changelog ${doc}/changelog.gz)

# control: Installed-Size is the files' sizes in KiB, each rounded up, plus
# one for each folder, so that it does not depend on the file system.
file(GLOB_RECURSE files LIST_DIRECTORIES false ${deb_root}/*)
file(GLOB_RECURSE entries LIST_DIRECTORIES true ${deb_root}/*)
list(LENGTH entries entry_count)
list(LENGTH files file_count)
math(EXPR installed_size "${entry_count} - ${file_count}")
set(md5sums "")
list(SORT files)
foreach(file IN LISTS files)
    file(SIZE ${file} size)
    math(EXPR installed_size "${installed_size} + (${size} + 1023) / 1024")
    file(MD5 ${file} md5)
    file(RELATIVE_PATH relative ${deb_root} ${file})
    string(APPEND md5sums "${md5}  ${relative}\n")
endforeach()
set(summary "${CPACK_PACKAGE_DESCRIPTION_SUMMARY}")
string(REPLACE "\n" "\n " description " ${CPACK_PACKAGE_DESCRIPTION}")
file(MAKE_DIRECTORY ${deb_root}/DEBIAN)
configure_file(${source_dir}/packaging/debian/control.in ${deb_root}/DEBIAN/control @ONLY)
file(WRITE ${deb_root}/DEBIAN/md5sums "${md5sums}")
foreach(control control md5sums)
    file(CHMOD ${deb_root}/DEBIAN/${control}
        PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
endforeach()
set_folder_modes(${deb_root})

# dpkg-deb sorts the members and clamps their times to SOURCE_DATE_EPOCH;
# one compressor thread gives the same bytes whatever the number of cores.
set(deb ${work}/power_${version}_${architecture}.deb)
run(${CMAKE_COMMAND} -E env SOURCE_DATE_EPOCH=${epoch}
    ${dpkg_deb_program} --root-owner-group --threads-max=1 --build ${deb_root} ${deb})
list(APPEND built ${deb})

set(CPACK_EXTERNAL_BUILT_PACKAGES ${built})
