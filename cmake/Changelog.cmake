# CHANGELOG.md is where a release is dated: each release has a section
# headed "## VERSION - YYYY-MM-DD", newest first, with "- " items. Read when
# configuring (the top entry dates every artifact and the manual page) and
# when packing (every entry makes the packages' changelogs).

# power_read_changelog(FILE PREFIX): sets PREFIX_COUNT and, for each entry I
# from 0, newest first, PREFIX_I_VERSION, PREFIX_I_DATE, PREFIX_I_DAYS (the
# date as days since 1970-01-01) and PREFIX_I_ITEMS (the items' text, as it
# stands in the file).
function(power_read_changelog file prefix)
    file(READ ${file} rest)
    set(count 0)
    string(FIND "${rest}" "\n## " start)
    while(start GREATER -1)
        math(EXPR start "${start} + 4")
        string(SUBSTRING "${rest}" ${start} -1 rest)
        string(FIND "${rest}" "\n## " next)
        string(SUBSTRING "${rest}" 0 ${next} section)
        set(start ${next})
        if(NOT section MATCHES "^([^ \n]+) - (([0-9][0-9][0-9][0-9])-([01][0-9])-([0-3][0-9]))\n")
            message(FATAL_ERROR "${file}: a heading is not \"## VERSION - YYYY-MM-DD\"")
        endif()
        set(version ${CMAKE_MATCH_1})
        set(date ${CMAKE_MATCH_2})
        power_days_since_1970(${CMAKE_MATCH_3} ${CMAKE_MATCH_4} ${CMAKE_MATCH_5} days)
        set(entry ${prefix}_${count})
        set(${entry}_VERSION ${version} PARENT_SCOPE)
        set(${entry}_DATE ${date} PARENT_SCOPE)
        set(${entry}_DAYS ${days} PARENT_SCOPE)
        string(FIND "${section}" "\n" heading_end)
        string(SUBSTRING "${section}" ${heading_end} -1 items)
        string(STRIP "${items}" items)
        set(${entry}_ITEMS "${items}" PARENT_SCOPE)
        # Newest first, a day at least between two: a package's changelog
        # may not date a version on or before the one below it.
        if(count GREATER 0 AND NOT days LESS newer_days)
            message(FATAL_ERROR "${file}: ${version} is dated ${date}, which is not before "
                "the date of the version above it")
        endif()
        set(newer_days ${days})
        math(EXPR count "${count} + 1")
    endwhile()
    if(count EQUAL 0)
        message(FATAL_ERROR "${file} has no \"## VERSION - YYYY-MM-DD\" entry")
    endif()
    set(${prefix}_COUNT ${count} PARENT_SCOPE)
endfunction()

# The days from 1970-01-01 to a date of the Gregorian calendar, counted as
# whole 400-year eras (146097 days each) from 1 March of the year 0, so
# that a leap day ends its year.
function(power_days_since_1970 year month day out)
    if(month LESS_EQUAL 2)
        math(EXPR year "${year} - 1")
        math(EXPR month "${month} + 9")
    else()
        math(EXPR month "${month} - 3")
    endif()
    math(EXPR era "${year} / 400")
    math(EXPR year_of_era "${year} - ${era} * 400")
    math(EXPR day_of_year "(153 * ${month} + 2) / 5 + ${day} - 1")
    math(EXPR day_of_era
        "${year_of_era} * 365 + ${year_of_era} / 4 - ${year_of_era} / 100 + ${day_of_year}")
    math(EXPR days "${era} * 146097 + ${day_of_era} - 719468")
    set(${out} ${days} PARENT_SCOPE)
endfunction()
