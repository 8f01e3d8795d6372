#include "read_number.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <ios>
#include <istream>
#include <new>
#include <sstream>
#include <stdexcept>
#include <streambuf>
#include <string>
#include <utility>

namespace {

constexpr float untouched = 42.0F;  // what a read that never happens leaves

#if defined(__cpp_exceptions)  // a build without them (WASI's) can throw nothing

// A source that gives its text, then breaks: asked for more, it throws.
template <typename Thrown> class BreakingAfterText : public std::streambuf {
public:
    BreakingAfterText(std::string text, Thrown thrown)
        : text_(std::move(text)), thrown_(std::move(thrown))
    {
        setg(text_.data(), text_.data(), text_.data() + text_.size());
    }

protected:
    int_type underflow() override { throw thrown_; }

private:
    std::string text_;
    Thrown thrown_;
};

// The bad_alloc of a number too long for the memory it is given.
TEST(ReadNumber, AnExtractionThatRunsOutOfMemoryIsAReadError)
{
    BreakingAfterText source("12", std::bad_alloc());
    std::istream stream(&source);
    float number = untouched;
    EXPECT_EQ(read_number(stream, number), ENOMEM);
    EXPECT_EQ(number, untouched);  // 12 was never complete
    EXPECT_TRUE(stream.bad());
    EXPECT_EQ(stream.exceptions(), std::ios_base::goodbit);

    float next = untouched;  // a broken stream reads no more, and says so once
    EXPECT_EQ(read_number(stream, next), 0);
    EXPECT_EQ(next, untouched);
}

TEST(ReadNumber, AnyOtherBreakIsAnInputOutputError)
{
    BreakingAfterText source(" 3", std::runtime_error("the device is gone"));
    std::istream stream(&source);
    float number = untouched;
    EXPECT_EQ(read_number(stream, number), EIO);
    EXPECT_EQ(number, untouched);
    EXPECT_TRUE(stream.bad());
}

#endif

// What the input holds, however unreadable, and where it ends are no error.
TEST(ReadNumber, ContentAndEndOfInputAreNoError)
{
    struct Case {
        std::string input;
        float number;
    };
    for (const Case& row : {Case{"2 10", 2.0F}, Case{"abc", 0.0F}, Case{"", untouched}}) {
        std::istringstream stream(row.input);
        float number = untouched;
        EXPECT_EQ(read_number(stream, number), 0) << "input \"" << row.input << '"';
        EXPECT_EQ(number, row.number) << "input \"" << row.input << '"';
        EXPECT_FALSE(stream.bad()) << "input \"" << row.input << '"';
    }
}

}  // namespace
