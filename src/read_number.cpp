#include "read_number.h"

#include <cerrno>
#include <ios>
#include <istream>
#include <new>

int read_number(std::istream& stream, float& number)
{
    if (stream.bad()) {
        return 0;  // reported when it broke
    }
#if defined(__cpp_exceptions)
    // A stream catches what is thrown inside an extraction and sets badbit;
    // with badbit in its mask it throws it on, so that what broke the
    // extraction can be told.
    stream.exceptions(std::ios_base::badbit);
    int error = 0;
    try {
        stream >> number;
    } catch (const std::bad_alloc&) {
        error = ENOMEM;
    } catch (...) {
        error = EIO;
    }
    stream.exceptions(std::ios_base::goodbit);
    return error;
#else
    // Built without exceptions (as for WASI), nothing is thrown: memory that
    // runs out ends the program, and only a stream buffer's own report of a
    // failure can make the stream bad.
    stream >> number;
    return stream.bad() ? EIO : 0;
#endif
}
