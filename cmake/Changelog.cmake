# CHANGELOG.md is where a release is dated: each release has a section
# headed "## VERSION - YYYY-MM-DD", newest first, with "- " items. Read when
# configuring (the top entry dates every artifact and the manual page) and
# when packing (every entry makes the packages' changelogs).

# power_read_changelog(FILE PREFIX): sets PREFIX_COUNT and, for each entry I
# from 0, newest first, PREFIX_I_VERSION, PREFIX_I_DATE, PREFIX_I_DAYS (the
# date as days since 1970-01-01), PREFIX_I_TIME (its time, below) and
# PREFIX_I_ITEMS (the items' text, as it stands in the file).
#
# An entry's time, in seconds since 1970, is its day's midnight, UTC, plus a
# minute for each entry below it on the same day: two releases of one day
# are then told apart wherever a time is compared (a Debian changelog, which
# wants each entry newer than the last; a web server's Last-Modified), and
# the time still comes from the file alone.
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
        set(year ${CMAKE_MATCH_3})
        set(month ${CMAKE_MATCH_4})
        set(day ${CMAKE_MATCH_5})
        power_days_since_1970(${year} ${month} ${day} days)
        # A date that is no day of the calendar (month 13, 30 February)
        # counts on into another: the count, turned back, tells.
        power_date_from_days(${days} back)
        if(NOT (back_YEAR EQUAL year AND back_MONTH EQUAL month AND back_DAY EQUAL day))
            message(FATAL_ERROR "${file}: ${version} is dated ${date}, which is no date")
        endif()
        set(entry ${prefix}_${count})
        set(${entry}_VERSION ${version} PARENT_SCOPE)
        set(${entry}_DATE ${date} PARENT_SCOPE)
        set(${entry}_DAYS ${days} PARENT_SCOPE)
        string(FIND "${section}" "\n" heading_end)
        string(SUBSTRING "${section}" ${heading_end} -1 items)
        string(STRIP "${items}" items)
        set(${entry}_ITEMS "${items}" PARENT_SCOPE)
        # Newest first: a version may share its day with the one above it,
        # but not come after it.
        if(count GREATER 0 AND days GREATER newer_days)
            message(FATAL_ERROR "${file}: ${version} is dated ${date}, which is after "
                "the date of the version above it")
        endif()
        set(entry_${count}_days ${days})
        set(newer_days ${days})
        math(EXPR count "${count} + 1")
    endwhile()
    if(count EQUAL 0)
        message(FATAL_ERROR "${file} has no \"## VERSION - YYYY-MM-DD\" entry")
    endif()
    # The times, from the oldest entry up.
    set(minutes 0)
    set(index ${count})
    while(index GREATER 0)
        math(EXPR index "${index} - 1")
        math(EXPR below "${index} + 1")
        if(below LESS count AND entry_${index}_days EQUAL entry_${below}_days)
            math(EXPR minutes "${minutes} + 1")
        else()
            set(minutes 0)
        endif()
        math(EXPR time "${entry_${index}_days} * 86400 + ${minutes} * 60")
        set(${prefix}_${index}_TIME ${time} PARENT_SCOPE)
    endwhile()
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

# The date of a day counted from 1970-01-01, the inverse of the above:
# sets PREFIX_YEAR, PREFIX_MONTH and PREFIX_DAY, without leading zeros.
function(power_date_from_days days prefix)
    math(EXPR shifted "${days} + 719468")  # from 1 March of the year 0
    math(EXPR era "${shifted} / 146097")
    math(EXPR day_of_era "${shifted} - ${era} * 146097")
    math(EXPR year_of_era
        "(${day_of_era} - ${day_of_era} / 1460 + ${day_of_era} / 36524 - ${day_of_era} / 146096) / 365")
    math(EXPR day_of_year
        "${day_of_era} - (365 * ${year_of_era} + ${year_of_era} / 4 - ${year_of_era} / 100)")
    math(EXPR month_from_march "(5 * ${day_of_year} + 2) / 153")
    math(EXPR day "${day_of_year} - (153 * ${month_from_march} + 2) / 5 + 1")
    if(month_from_march LESS 10)
        math(EXPR month "${month_from_march} + 3")
    else()
        math(EXPR month "${month_from_march} - 9")
    endif()
    math(EXPR year "${era} * 400 + ${year_of_era}")
    if(month LESS_EQUAL 2)
        math(EXPR year "${year} + 1")
    endif()
    set(${prefix}_YEAR ${year} PARENT_SCOPE)
    set(${prefix}_MONTH ${month} PARENT_SCOPE)
    set(${prefix}_DAY ${day} PARENT_SCOPE)
endfunction()
