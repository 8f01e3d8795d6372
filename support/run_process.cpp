#include "run_process.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <stdexcept>
#include <string>
#include <system_error>

extern char** environ;

namespace {

[[noreturn]] void fail(const char* what)
{
    throw std::system_error(errno, std::generic_category(), what);
}

struct Pipe {
    int read_end = -1;
    int write_end = -1;
};

Pipe make_pipe()
{
    std::array<int, 2> ends{};
    if (::pipe2(ends.data(), O_CLOEXEC) != 0) {
        fail("pipe2");
    }
    return {ends[0], ends[1]};
}

std::string read_all(int fd)
{
    std::string text;
    std::array<char, 4096> chunk{};
    for (;;) {
        const ssize_t got = ::read(fd, chunk.data(), chunk.size());
        if (got > 0) {
            text.append(chunk.data(), static_cast<std::size_t>(got));
        } else if (got == 0) {
            return text;
        } else if (errno != EINTR) {
            fail("read");
        }
    }
}

// Stops early, without an error, when the reader has gone: a child may end
// before it reads all of its input.
void write_all(int fd, const std::string& text)
{
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t put = ::write(fd, text.data() + done, text.size() - done);
        if (put >= 0) {
            done += static_cast<std::size_t>(put);
        } else if (errno == EPIPE) {
            return;
        } else if (errno != EINTR) {
            fail("write");
        }
    }
}

// In the child, between fork and exec: only async-signal-safe calls.
[[noreturn]] void exec_child(char* const* argv, char* const* envp, const Pipe& in, const Pipe& out,
                             const Pipe& err, OutputTarget target)
{
    struct sigaction default_action {};
    default_action.sa_handler = SIG_DFL;
    ::sigaction(SIGPIPE, &default_action, nullptr);

    ::dup2(in.read_end, STDIN_FILENO);
    ::dup2(err.write_end, STDERR_FILENO);
    switch (target) {
    case OutputTarget::pipe:
    case OutputTarget::broken_pipe:
        ::dup2(out.write_end, STDOUT_FILENO);
        break;
    case OutputTarget::full_device: {
        const int full = ::open("/dev/full", O_WRONLY);
        if (full < 0 || ::dup2(full, STDOUT_FILENO) < 0) {
            ::_exit(127);
        }
        break;
    }
    case OutputTarget::closed:
        ::close(STDOUT_FILENO);
        break;
    }
    ::execve(argv[0], argv, envp);
    ::_exit(127);
}

// execve's form of a list of strings: pointers into them, then a null.
std::vector<char*> c_strings(const std::vector<std::string>& strings)
{
    std::vector<char*> pointers;
    for (const std::string& text : strings) {
        pointers.push_back(const_cast<char*>(text.c_str()));
    }
    pointers.push_back(nullptr);
    return pointers;
}

}  // namespace

std::vector<std::string> environment_without(const std::string& name)
{
    std::vector<std::string> kept;
    const std::string prefix = name + "=";
    for (char** entry = environ; *entry != nullptr; ++entry) {
        const std::string text = *entry;
        if (text.compare(0, prefix.size(), prefix) != 0) {
            kept.push_back(text);
        }
    }
    return kept;
}

ProcessResult run_process(const std::vector<std::string>& command, const std::string& input,
                          const std::vector<std::string>& environment, OutputTarget target)
{
    // A child that ends before reading all its input must not kill this process.
    ::signal(SIGPIPE, SIG_IGN);

    const std::vector<char*> argv = c_strings(command);
    const std::vector<char*> envp = c_strings(environment);

    const Pipe in = make_pipe();
    const Pipe out = make_pipe();
    const Pipe err = make_pipe();
    const pid_t child = ::fork();
    if (child < 0) {
        fail("fork");
    }
    if (child == 0) {
        exec_child(argv.data(), envp.data(), in, out, err, target);
    }

    ::close(in.read_end);
    ::close(out.write_end);
    ::close(err.write_end);
    if (target == OutputTarget::broken_pipe) {
        ::close(out.read_end);
    }
    write_all(in.write_end, input);
    ::close(in.write_end);

    ProcessResult result;
    if (target != OutputTarget::broken_pipe) {
        result.out = read_all(out.read_end);
        ::close(out.read_end);
    }
    result.err = read_all(err.read_end);
    ::close(err.read_end);

    int status = 0;
    while (::waitpid(child, &status, 0) < 0) {
        if (errno != EINTR) {
            fail("waitpid");
        }
    }
    if (WIFEXITED(status)) {
        result.exit_status = WEXITSTATUS(status);
    } else if (WIFSIGNALED(status)) {
        result.signal = WTERMSIG(status);
    }
    return result;
}
