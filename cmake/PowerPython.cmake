# POWER_PYTHON: the one Python 3 of the build. The end-to-end and property
# tests need it with pytest and Hypothesis, the start-up benchmark with
# nothing beyond the standard library, and GoogleTest's sources, when they
# are built here, are given the same one. The first python3 on the PATH may
# lack the modules (a Python of its own, say, where Debian's are not seen),
# so from CMake 3.25 on each one found is asked in turn, and the first with
# all of them is taken. -DPOWER_PYTHON=PATH names one.

set(power_python_modules)
if(POWER_BUILD_TESTS)
    list(APPEND power_python_modules pytest hypothesis)
endif()

# Sets result to FALSE when candidate is older than Python 3.7 or lacks a
# module, and records what it lacks for the message below.
function(power_python_suits result candidate)
    execute_process(
        COMMAND ${candidate} -c [[
import sys
missing = ["Python 3.7"] if sys.version_info < (3, 7) else []
for module in sys.argv[1:]:
    try:
        __import__(module)
    except ImportError:
        missing.append(module)
print(", ".join(missing), end="")
]] ${power_python_modules}
        RESULT_VARIABLE status OUTPUT_VARIABLE missing ERROR_QUIET)
    if(NOT status EQUAL 0)
        set(missing "a Python 3 that runs")
    endif()
    if(NOT missing STREQUAL "")
        set_property(GLOBAL APPEND PROPERTY POWER_PYTHON_REJECTED "${candidate} (lacks ${missing})")
        set(${result} FALSE PARENT_SCOPE)
    endif()
endfunction()

set(power_python_doc "Python 3.7 or newer for the tests (with pytest and Hypothesis) and benchmarks")
if(CMAKE_VERSION VERSION_GREATER_EQUAL 3.25)
    find_program(POWER_PYTHON NAMES python3 python NAMES_PER_DIR
        VALIDATOR power_python_suits DOC "${power_python_doc}")
else()
    find_program(POWER_PYTHON NAMES python3 python NAMES_PER_DIR DOC "${power_python_doc}")
endif()
# A Python named by hand, or found before 3.25, is asked too.
set(power_python_ok FALSE)
if(POWER_PYTHON)
    set(power_python_ok TRUE)
    set_property(GLOBAL PROPERTY POWER_PYTHON_REJECTED)
    power_python_suits(power_python_ok ${POWER_PYTHON})
endif()
if(NOT power_python_ok)
    get_property(rejected GLOBAL PROPERTY POWER_PYTHON_REJECTED)
    if(rejected)
        list(JOIN rejected "; " rejected)
        set(power_python_found "found only ${rejected}")
    else()
        set(power_python_found "found no python3 on the PATH")
    endif()
    if(POWER_BUILD_TESTS)
        string(CONCAT power_python_needs "Python 3.7 or newer with pytest and Hypothesis "
            "(Debian: python3, python3-pytest and python3-hypothesis)")
    else()
        set(power_python_needs "Python 3.7 or newer (Debian: python3)")
    endif()
    message(FATAL_ERROR "The tests and benchmarks need ${power_python_needs}, and configure "
        "${power_python_found}. Install what is missing, name a Python with -DPOWER_PYTHON=PATH, "
        "or configure without POWER_BUILD_TESTS and POWER_BUILD_BENCHMARKS.")
endif()
message(STATUS "Python for the tests and benchmarks: ${POWER_PYTHON}")

# GoogleTest's sources look for a Python of their own: they find this one.
set(Python_EXECUTABLE ${POWER_PYTHON})
