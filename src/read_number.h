#ifndef POWER_READ_NUMBER_H
#define POWER_READ_NUMBER_H

#include <iosfwd>

// Reads one number from stream by formatted extraction, with the stream's own
// facets. The stream's content and its end are no error: a number that
// cannot be read, or input that ends, gives what the extraction gives, and 0
// is returned. An extraction that breaks instead (something thrown inside
// it: memory running out, a source that fails) leaves the number unread and
// the stream bad, and gives an errno value that says why: ENOMEM when memory
// ran out, EIO otherwise. A stream that broke reads nothing more. The stream
// must throw no exceptions of its own, as a standard stream by default does
// not. Built without exceptions, nothing is thrown and memory that runs out
// ends the program.
int read_number(std::istream& stream, float& number);

#endif
