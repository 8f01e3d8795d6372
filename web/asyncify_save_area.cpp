// Where the page's Asyncify keeps the program's call stack while a read
// waits for typing. It is the module's own data, exported for power.js, so
// that it overlaps nothing whatever layout the linker chooses. Its two
// words are Asyncify's: where the saved stack goes next, and where its room
// ends; the page reads both once and sets them before each wait. Room too
// small makes Asyncify trap, which the page reports.

#include <array>
#include <cstddef>

struct AsyncifySaveArea {
    unsigned char* next;
    unsigned char* end;
};

namespace {
// Far more than the deepest wait saves: a few hundred bytes.
constexpr std::size_t saved_stack_bytes = 4096;
// NOLINTNEXTLINE(cppcoreguidelines-avoid-non-const-global-variables): Asyncify writes it
std::array<unsigned char, saved_stack_bytes> saved_stack;
}  // namespace

extern "C" {
// NOLINTNEXTLINE(cppcoreguidelines-avoid-non-const-global-variables): the page sets it
AsyncifySaveArea power_asyncify_save_area = {saved_stack.data(),
                                             saved_stack.data() + saved_stack.size()};
}
