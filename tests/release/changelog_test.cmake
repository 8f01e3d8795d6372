# Checks how a release is dated from its changelog entry:
#   cmake -P changelog_test.cmake
# The seconds are GNU date's (`date -u -d DATE +%s`), around the leap days
# of 2000 (a leap year) and 2100 (none), and at the ends of a year; each
# count of days also turns back into its date.

include(${CMAKE_CURRENT_LIST_DIR}/../../cmake/Changelog.cmake)

# Run again as `cmake -DREAD=FILE -P changelog_test.cmake`, it only reads
# FILE, for a changelog that must stop it.
if(DEFINED READ)
    power_read_changelog(${READ} entry)
    return()
endif()

foreach(row IN ITEMS "1970-01-01 0" "1999-12-31 946598400" "2000-02-29 951782400"
        "2000-03-01 951868800" "2024-02-29 1709164800" "2026-12-20 1797724800"
        "2100-02-28 4107456000" "2100-03-01 4107542400")
    string(REGEX MATCH "^([0-9]+)-([0-9]+)-([0-9]+) ([0-9]+)$" row "${row}")
    set(expected ${CMAKE_MATCH_4})
    power_days_since_1970(${CMAKE_MATCH_1} ${CMAKE_MATCH_2} ${CMAKE_MATCH_3} days)
    math(EXPR seconds "${days} * 86400")
    if(NOT seconds EQUAL expected)
        message(SEND_ERROR "${row}: ${seconds} seconds, not ${expected}")
    endif()
    power_date_from_days(${days} back)  # and back again
    if(NOT (back_YEAR EQUAL CMAKE_MATCH_1 AND back_MONTH EQUAL CMAKE_MATCH_2
            AND back_DAY EQUAL CMAKE_MATCH_3))
        message(SEND_ERROR "${row}: ${days} days turn back into "
            "${back_YEAR}-${back_MONTH}-${back_DAY}")
    endif()
endforeach()

# Entries newest first, each with its items as they stand.
set(changelog ${CMAKE_CURRENT_BINARY_DIR}/changelog_test.md)
file(WRITE ${changelog} "# Changelog\n\nText.\n\n## 2.0.0 - 2027-01-02\n\n- New; better.\n"
    "  Continued.\n\n## 1.0.0 - 2026-12-20\n\n- First.\n")
power_read_changelog(${changelog} entry)
foreach(check IN ITEMS "COUNT=2" "0_VERSION=2.0.0" "0_DATE=2027-01-02" "0_DAYS=20820"
        "0_TIME=1798848000" "1_VERSION=1.0.0" "1_DAYS=20807" "1_ITEMS=- First.")
    string(REGEX MATCH "^([^=]+)=(.*)$" check "${check}")
    if(NOT "${entry_${CMAKE_MATCH_1}}" STREQUAL "${CMAKE_MATCH_2}")
        message(SEND_ERROR "entry_${CMAKE_MATCH_1} is \"${entry_${CMAKE_MATCH_1}}\", "
            "not \"${CMAKE_MATCH_2}\"")
    endif()
endforeach()
if(NOT entry_0_ITEMS STREQUAL "- New; better.\n  Continued.")
    message(SEND_ERROR "the first entry's items are \"${entry_0_ITEMS}\"")
endif()

# Releases may share a day, each a minute after the one below it; a
# version dated after the one above it stops the reading.
file(WRITE ${changelog} "# Changelog\n\n## 1.0.2 - 2026-12-21\n\n- Third.\n\n"
    "## 1.0.1 - 2026-12-21\n\n- Second.\n\n## 1.0.0 - 2026-12-21\n\n- First.\n\n"
    "## 0.9.0 - 2026-12-20\n\n- Before.\n")
power_read_changelog(${changelog} entry)
foreach(check IN ITEMS "0_TIME=1797811320" "1_TIME=1797811260" "2_TIME=1797811200"
        "3_TIME=1797724800")
    string(REGEX MATCH "^([^=]+)=(.*)$" check "${check}")
    if(NOT "${entry_${CMAKE_MATCH_1}}" STREQUAL "${CMAKE_MATCH_2}")
        message(SEND_ERROR "entry_${CMAKE_MATCH_1} is \"${entry_${CMAKE_MATCH_1}}\", "
            "not \"${CMAKE_MATCH_2}\"")
    endif()
endforeach()
file(WRITE ${changelog} "# Changelog\n\n## 2.0.0 - 2027-01-02\n\n- New.\n\n"
    "## 1.0.0 - 2027-01-03\n\n- First.\n")
execute_process(COMMAND ${CMAKE_COMMAND} -DREAD=${changelog} -P ${CMAKE_CURRENT_LIST_FILE}
    RESULT_VARIABLE status ERROR_VARIABLE error)
# CMake wraps a message wherever the path's length puts a line's end.
string(REGEX REPLACE "[ \n]+" " " error "${error}")
if(status EQUAL 0 OR NOT error MATCHES "1.0.0 is dated 2027-01-03, which is after")
    message(SEND_ERROR "1.0.0 dated 2027-01-03, below 2.0.0 of 2027-01-02, was read: "
        "${error}")
endif()
# A date that is no day of the calendar stops the reading.
foreach(date IN ITEMS 2026-13-01 2026-00-10 2026-02-30 2026-02-29 2026-04-31 2026-12-00
        2026-12-32)
    file(WRITE ${changelog} "# Changelog\n\n## 1.0.0 - ${date}\n\n- First.\n")
    execute_process(COMMAND ${CMAKE_COMMAND} -DREAD=${changelog} -P ${CMAKE_CURRENT_LIST_FILE}
        RESULT_VARIABLE status ERROR_VARIABLE error)
    string(REGEX REPLACE "[ \n]+" " " error "${error}")
    if(status EQUAL 0 OR NOT error MATCHES "1.0.0 is dated ${date}, which is no date")
        message(SEND_ERROR "1.0.0 dated ${date} was read: ${error}")
    endif()
endforeach()
file(REMOVE ${changelog})
