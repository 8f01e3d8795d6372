# POWER_PYTHON: a Python 3 that has pytest, for the end-to-end tests. The
# first python3 on the PATH may lack it (a Python of its own, say, where
# Debian's python3-pytest is not seen), so from CMake 3.25 on each one found
# is asked in turn. -DPOWER_PYTHON=PATH names one.

function(power_python_has_pytest result candidate)
    execute_process(COMMAND ${candidate} -c "import sys, pytest; sys.exit(sys.version_info < (3, 7))"
        RESULT_VARIABLE status OUTPUT_QUIET ERROR_QUIET)
    if(NOT status EQUAL 0)
        set(${result} FALSE PARENT_SCOPE)
    endif()
endfunction()

if(CMAKE_VERSION VERSION_GREATER_EQUAL 3.25)
    find_program(POWER_PYTHON NAMES python3 python NAMES_PER_DIR
        VALIDATOR power_python_has_pytest
        DOC "Python 3 with pytest, for the end-to-end tests")
else()
    find_program(POWER_PYTHON NAMES python3 python NAMES_PER_DIR
        DOC "Python 3 with pytest, for the end-to-end tests")
endif()
# A Python named by hand, or found before 3.25, is asked too.
set(power_python_ok FALSE)
if(POWER_PYTHON)
    set(power_python_ok TRUE)
    power_python_has_pytest(power_python_ok ${POWER_PYTHON})
endif()
if(NOT power_python_ok)
    if(POWER_PYTHON)
        set(power_python_found "${POWER_PYTHON} has no pytest")
    else()
        set(power_python_found "no python3 on the PATH has pytest")
    endif()
    message(FATAL_ERROR "The tests need Python 3.7 or newer with pytest (Debian: python3 and "
        "python3-pytest), and ${power_python_found}. Install them, name one with "
        "-DPOWER_PYTHON=PATH, or configure without POWER_BUILD_TESTS.")
endif()
