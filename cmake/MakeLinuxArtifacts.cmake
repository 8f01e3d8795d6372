# Run by `cpack -G External` (see Release.cmake), once cpack has installed
# the stripped build under /usr in its staging folder: makes, from those
# files, the binary tarball, the Debian package, the RPM package where rpm
# names the CPU, and the source tarball. Every archive is made as
# Archives.cmake makes it, every time in it is the release date, and
# nothing of the build's path, user or host reaches it. Needs GNU tar,
# gzip, dpkg-deb, rpmbuild (Debian's rpm) for the .rpm and git for the
# source tarball.

include(${CMAKE_CURRENT_LIST_DIR}/Archives.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/Changelog.cmake)

set(version ${CPACK_PACKAGE_VERSION})
set(epoch ${CPACK_POWER_SOURCE_DATE_EPOCH})
set(source_dir ${CPACK_POWER_SOURCE_DIR})
set(maintainer "${CPACK_POWER_MAINTAINER}")  # checked when configuring
set(staged ${CPACK_TEMPORARY_DIRECTORY})
set(work ${CPACK_TOPLEVEL_DIRECTORY}/release)
file(REMOVE_RECURSE ${work})
file(MAKE_DIRECTORY ${work})
set(built)

function(run)
    execute_process(COMMAND ${ARGN} RESULT_VARIABLE status)
    if(NOT status EQUAL 0)
        string(REPLACE ";" " " command "${ARGN}")
        message(FATAL_ERROR "failed (${status}): ${command}")
    endif()
endfunction()

# The installed files, as paths under / (CMAKE_INSTALL_BINDIR and
# CMAKE_INSTALL_MANDIR as configured).
set(program_path ${CPACK_PACKAGING_INSTALL_PREFIX}/${CPACK_POWER_BINDIR}/power)
set(manual_path ${CPACK_PACKAGING_INSTALL_PREFIX}/${CPACK_POWER_MANDIR}/man1/power.1)
foreach(path program_path manual_path)
    if(NOT EXISTS ${staged}${${path}})
        message(FATAL_ERROR "${${path}} was not installed")
    endif()
endforeach()

# The static binary for any Linux on this CPU, with its documents.
string(REGEX REPLACE "\\.tar\\.gz$" "" binary_top ${CPACK_POWER_BINARY_TARBALL})
set(binary_root ${work}/${binary_top})
file(MAKE_DIRECTORY ${binary_root})
file(COPY_FILE ${staged}${program_path} ${binary_root}/power)
file(COPY_FILE ${staged}${manual_path} ${binary_root}/power.1)
foreach(document README.md LICENSE CHANGELOG.md CONTRIBUTING.md)
    file(COPY_FILE ${source_dir}/${document} ${binary_root}/${document})
endforeach()
power_make_tarball(${binary_root} ${epoch} ${binary_root}.tar.gz)
list(APPEND built ${binary_root}.tar.gz)

# Both packages hold the manual page compressed, as both kinds of system
# keep them. gzip -n writes no name and no time.
run(gzip -9n ${staged}${manual_path})
set(manual_path ${manual_path}.gz)

# The packages' changelogs, from CHANGELOG.md: each entry's "- " items, and
# its date, as each format writes a day.
power_read_changelog(${source_dir}/CHANGELOG.md changelog)
set(weekdays Thu Fri Sat Sun Mon Tue Wed)  # 1970-01-01 was a Thursday
set(months Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
set(debian_changelog "")
set(rpm_changelog "")
math(EXPR last "${changelog_COUNT} - 1")
foreach(index RANGE ${last})
    set(entry changelog_${index})
    math(EXPR weekday "${${entry}_DAYS} % 7")
    list(GET weekdays ${weekday} weekday)
    string(REGEX MATCH "^([0-9]+)-([0-9]+)-([0-9]+)$" date "${${entry}_DATE}")
    set(year ${CMAKE_MATCH_1})
    math(EXPR month "${CMAKE_MATCH_2} - 1")
    list(GET months ${month} month)
    set(day ${CMAKE_MATCH_3})
    # The entry's time of day, which tells two releases of one day apart.
    math(EXPR minutes "(${${entry}_TIME} - ${${entry}_DAYS} * 86400) / 60")
    math(EXPR hours "${minutes} / 60")
    math(EXPR minutes "${minutes} % 60")
    string(REGEX REPLACE "^(.)$" "0\\1" hours "${hours}")
    string(REGEX REPLACE "^(.)$" "0\\1" minutes "${minutes}")
    set(time "${hours}:${minutes}:00")
    # Debian: "  * " items, continued at four spaces; rpm: "- " items as
    # they stand.
    string(REGEX REPLACE "\n- " "\n  * " items "\n${${entry}_ITEMS}")
    string(REGEX REPLACE "\n  ([^ *])" "\n    \\1" items "${items}")
    string(SUBSTRING "${items}" 1 -1 items)
    string(APPEND debian_changelog
        "power (${${entry}_VERSION}) unstable; urgency=medium\n\n${items}\n\n"
        " -- ${maintainer}  ${weekday}, ${day} ${month} ${year} ${time} +0000\n\n")
    string(APPEND rpm_changelog "* ${weekday} ${month} ${day} ${year} ${maintainer} - "
        "${${entry}_VERSION}-1\n${${entry}_ITEMS}\n\n")
endforeach()
string(STRIP "${debian_changelog}" debian_changelog)
string(STRIP "${rpm_changelog}" rpm_changelog)
# rpmbuild reads % as the start of a macro: the text's own is doubled.
string(REPLACE "%" "%%" rpm_changelog "${rpm_changelog}")

# The Debian package: the staged files, the copyright and changelog Debian
# asks for, and the lintian override.
find_program(dpkg_deb_program dpkg-deb REQUIRED)
set(architecture ${CPACK_POWER_DEB_ARCHITECTURE})
set(deb_root ${work}/deb)
set(doc ${deb_root}/usr/share/doc/power)
file(COPY ${staged}/ DESTINATION ${deb_root})
file(MAKE_DIRECTORY ${doc} ${deb_root}/usr/share/lintian/overrides)
file(COPY_FILE ${source_dir}/packaging/debian/power.lintian-overrides
    ${deb_root}/usr/share/lintian/overrides/power)

# copyright, in Debian's machine-readable format, with the license's text.
string(REGEX REPLACE "^Copyright \\(c\\) " "" copyright "${CPACK_POWER_COPYRIGHT}")
file(READ ${source_dir}/LICENSE license_text)
string(REGEX REPLACE "^.*\n(Permission )" "\\1" license_text "${license_text}")
string(STRIP "${license_text}" license_text)
string(REGEX REPLACE "\n\n" "\n.\n" license_text "${license_text}")
string(REPLACE "\n" "\n " license " ${license_text}")
configure_file(${source_dir}/packaging/debian/copyright.in ${doc}/copyright @ONLY)
file(WRITE ${work}/changelog.Debian "${debian_changelog}\n")
execute_process(COMMAND gzip -9n -c ${work}/changelog.Debian OUTPUT_FILE ${doc}/changelog.gz
    RESULT_VARIABLE status)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "gzip failed on the Debian changelog")
endif()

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
# Last, once nothing more is written into it: dpkg-deb only lowers a time
# that is later than SOURCE_DATE_EPOCH, so a folder changed now would keep
# today's time when the release is dated later.
power_normalise_tree(${deb_root} ${epoch})

# dpkg-deb sorts the members, owned by root, and clamps their times to
# SOURCE_DATE_EPOCH; one compressor thread gives the same bytes whatever the
# number of cores. Its note of where it built the package is left out.
set(deb ${work}/${CPACK_POWER_DEB})
run(${CMAKE_COMMAND} -E env SOURCE_DATE_EPOCH=${epoch}
    ${dpkg_deb_program} --root-owner-group --threads-max=1 --build ${deb_root} ${deb}
    OUTPUT_QUIET)
list(APPEND built ${deb})

# The RPM package: the staged files, with the license and the documents
# where RPM-based systems keep them, made by rpmbuild from
# packaging/rpm/power.rpmspec.in, whose install step only copies them in.
if(CPACK_POWER_RPM)
    find_program(rpmbuild_program rpmbuild REQUIRED)
    set(rpm_top ${work}/rpmbuild)
    set(rpm_files ${work}/rpm)
    file(COPY ${staged}/ DESTINATION ${rpm_files})
    file(COPY ${source_dir}/LICENSE DESTINATION ${rpm_files}/usr/share/licenses/power)
    file(COPY ${source_dir}/README.md ${source_dir}/CHANGELOG.md
        DESTINATION ${rpm_files}/usr/share/doc/power)
    power_normalise_tree(${rpm_files} ${epoch})
    # The package owns the folders it makes, so that removing it removes them.
    string(CONCAT rpm_file_list "%attr(0755,-,-) ${program_path}\n${manual_path}\n"
        "%dir /usr/share/licenses/power\n%license /usr/share/licenses/power/LICENSE\n"
        "%dir /usr/share/doc/power\n"
        "%doc /usr/share/doc/power/README.md\n%doc /usr/share/doc/power/CHANGELOG.md")
    # rpm's summaries begin with a capital, Debian's need not.
    string(SUBSTRING "${CPACK_PACKAGE_DESCRIPTION_SUMMARY}" 0 1 first)
    string(SUBSTRING "${CPACK_PACKAGE_DESCRIPTION_SUMMARY}" 1 -1 rest)
    string(TOUPPER "${first}" first)
    set(rpm_summary "${first}${rest}")
    configure_file(${source_dir}/packaging/rpm/power.rpmspec.in ${work}/power.rpmspec @ONLY)
    # Dated the release's time, as packaging/rpm/reproducible.macros says,
    # whose macros are each defined: rpmbuild --target reads its settings
    # again before it builds, losing those of a file given with --load.
    file(STRINGS ${source_dir}/packaging/rpm/reproducible.macros macros REGEX "^%")
    set(defines "")
    foreach(macro IN LISTS macros)
        string(SUBSTRING "${macro}" 1 -1 macro)
        list(APPEND defines --define "${macro}")
    endforeach()
    run(${CMAKE_COMMAND} -E env SOURCE_DATE_EPOCH=${epoch}
        ${rpmbuild_program} -bb --quiet --target ${CPACK_POWER_RPM_ARCHITECTURE}-linux ${defines}
        --define "_topdir ${rpm_top}" --define "_rpmdir ${work}"
        --define "_build_name_fmt ${CPACK_POWER_RPM}"
        ${work}/power.rpmspec OUTPUT_QUIET)
    set(rpm ${work}/${CPACK_POWER_RPM})
    if(NOT EXISTS ${rpm})
        message(FATAL_ERROR "rpmbuild made no ${rpm}")
    endif()
    list(APPEND built ${rpm})
endif()

# The sources: the commit the release was configured at, which must still
# be the checkout's, with what the tracked files hold. git archive is given
# every setting that would change its bytes, so that any clone gives the
# same tarball.
if(CPACK_POWER_GIT)
    execute_process(COMMAND ${CPACK_POWER_GIT} -C ${source_dir} rev-parse --verify HEAD
        OUTPUT_VARIABLE head OUTPUT_STRIP_TRAILING_WHITESPACE)
    if(NOT head STREQUAL CPACK_POWER_COMMIT)
        message(FATAL_ERROR "The release was configured at commit ${CPACK_POWER_COMMIT}, but "
            "${source_dir} is now at ${head}: configure it again")
    endif()
    execute_process(COMMAND ${CPACK_POWER_GIT} -C ${source_dir} status --porcelain
        --untracked-files=no OUTPUT_VARIABLE changes)
    if(NOT changes STREQUAL "")
        message(FATAL_ERROR "Tracked files in ${source_dir} have changed since the release was "
            "configured; a release is made from a commit: commit or stash them")
    endif()
    set(source_tarball ${work}/${CPACK_POWER_SOURCE_TARBALL})
    string(REGEX REPLACE "\\.tar\\.gz$" "" source_top ${CPACK_POWER_SOURCE_TARBALL})
    execute_process(
        COMMAND ${CPACK_POWER_GIT} -C ${source_dir} -c tar.umask=022 -c core.autocrlf=false
                -c core.eol=lf archive --format=tar --prefix=${source_top}/ ${CPACK_POWER_COMMIT}
        COMMAND gzip -9n
        OUTPUT_FILE ${source_tarball} RESULT_VARIABLE statuses)
    if(NOT statuses MATCHES "^0(;0)*$")
        message(FATAL_ERROR "making ${source_tarball} failed: ${statuses}")
    endif()
    list(APPEND built ${source_tarball})
endif()

set(CPACK_EXTERNAL_BUILT_PACKAGES ${built})
