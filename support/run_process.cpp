/*
 * Forks a child program with pipes on its standard streams and serves them from one poll loop, so
 * that a child busy writing output is never left waiting on a parent busy writing input. The loop
 * collects both outputs; what has arrived on standard output decides when the next input step may
 * be written. A descriptor is set to -1 once it is closed, and that value drives the loop: poll
 * skips it, and the loop ends when both outputs have reached it. The child is then reaped and its
 * status decoded. A system call that fails in the parent is thrown as std::system_error.
 */
#include "run_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <string>
#include <system_error>

extern char** environ;

namespace {

// Call it straight after the failing call: it reads errno, which another library call in between
// could overwrite.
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
    // Close-on-exec drops the child's spare copies at execve, while the dup2 copies on descriptors
    // 0 to 2 stay open. Otherwise the child would hold the write end of its own input and never
    // see it end.
    if (::pipe2(ends.data(), O_CLOEXEC) != 0) {
        fail("pipe2");
    }
    return {ends[0], ends[1]};
}

// The -1 makes a second call do nothing, so a number the system has since reused is not closed by
// mistake.
void close_once(int& fd)
{
    if (fd >= 0) {
        ::close(fd);
        fd = -1;
    }
}

// In the child, between fork and exec: only async-signal-safe calls.
[[noreturn]] void exec_child(char* const* argv, char* const* envp, const Pipe& in, const Pipe& out,
                             const Pipe& err, OutputTarget target)
{
    // An ignored signal stays ignored across execve, so the SIG_IGN set in run_process has to be
    // undone here.
    struct sigaction default_action {};
    default_action.sa_handler = SIG_DFL;
    ::sigaction(SIGPIPE, &default_action, nullptr);

    ::dup2(in.read_end, STDIN_FILENO);
    ::dup2(err.write_end, STDERR_FILENO);
    switch (target) {
    // The two are alike in the child; the parent makes the difference by closing its read end
    // after the fork.
    case OutputTarget::pipe:
    case OutputTarget::broken_pipe:
        ::dup2(out.write_end, STDOUT_FILENO);
        break;
    case OutputTarget::full_device: {
        const int full = ::open("/dev/full", O_WRONLY);
        // A failed setup or execve shows up as exit status 127, not as an exception. _exit skips
        // the exit handlers and stdio buffers copied from the parent.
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
    // The pointers borrow the strings' own storage, so the strings must outlive them unchanged.
    std::vector<char*> pointers;
    for (const std::string& text : strings) {
        pointers.push_back(const_cast<char*>(text.c_str()));
    }
    pointers.push_back(nullptr);
    return pointers;
}

// Appends what fd has to text; closes fd at its end.
void read_some(int& fd, std::string& text)
{
    std::array<char, 4096> chunk{};
    // One read per call, made after poll has reported the descriptor; whatever exceeds 4096 bytes
    // is reported again on the next turn.
    const ssize_t got = ::read(fd, chunk.data(), chunk.size());
    if (got > 0) {
        text.append(chunk.data(), static_cast<std::size_t>(got));
    } else if (got == 0) {
        close_once(fd);
    } else if (errno != EINTR && errno != EAGAIN) {
        fail("read");
    }
}

// Feeds the child's standard input step by step, without ever blocking.
class InputFeeder {
public:
    // Takes over fd, which the caller must not close, and keeps a reference to steps, which must
    // outlive the feeder.
    InputFeeder(int fd, const std::vector<InputStep>& steps) : fd_(fd), steps_(steps)
    {
        // A blocking write of more than the pipe can hold would stop the reading of output, and a
        // child stuck writing that output would never drain its input.
        if (::fcntl(fd_, F_SETFL, O_NONBLOCK) != 0) {
            fail("fcntl");
        }
        close_when_done();
    }
    ~InputFeeder() { close_once(fd_); }
    InputFeeder(const InputFeeder&) = delete;
    InputFeeder& operator=(const InputFeeder&) = delete;

    // The descriptor to wait on for writing, or -1 while the next step waits
    // for output (or all is written).
    int waiting_fd(const std::string& output) const
    {
        // The descriptor is tested first because current() is out of range once the last step is
        // passed. Output shorter than after_output compares unequal: "n=" does not release a step
        // that waits for "n=m=".
        if (fd_ < 0 ||
            output.compare(0, current().after_output.size(), current().after_output) != 0) {
            return -1;
        }
        return fd_;
    }

    void write_some()
    {
        const std::string& text = current().text;
        // A write may take only part: if 65536 of 100000 bytes go, the next call starts at 65536
        // with 34464 left.
        const ssize_t put = ::write(fd_, text.data() + written_, text.size() - written_);
        if (put >= 0) {
            written_ += static_cast<std::size_t>(put);
        } else if (errno == EPIPE) {
            // The child has stopped reading: the rest of the input is dropped.
            close_once(fd_);
            return;
        } else if (errno != EINTR && errno != EAGAIN) {
            fail("write");
        }
        close_when_done();
    }

private:
    const InputStep& current() const { return steps_[step_]; }

    // Passes written steps; closes the pipe, which ends the child's input,
    // once every step is written.
    void close_when_done()
    {
        // A step with empty text is passed at once, without waiting for its after_output; empty
        // input therefore closes the pipe in the constructor.
        while (step_ < steps_.size() && written_ == current().text.size()) {
            ++step_;
            written_ = 0;
        }
        if (step_ == steps_.size()) {
            close_once(fd_);
        }
    }

    int fd_;
    const std::vector<InputStep>& steps_;
    // Index of the step being written; equal to steps_.size() when all are done.
    std::size_t step_ = 0;
    std::size_t written_ = 0;
};

int wait_for_exit(pid_t child)
{
    int status = 0;
    while (::waitpid(child, &status, 0) < 0) {
        if (errno != EINTR) {
            fail("waitpid");
        }
    }
    return status;
}

}  // namespace

std::vector<std::string> environment_without(const std::string& name)
{
    std::vector<std::string> kept;
    // With the "=" included, removing "PATH" leaves "PATHEXT" in place.
    const std::string prefix = name + "=";
    for (char** entry = environ; *entry != nullptr; ++entry) {
        const std::string text = *entry;
        if (text.compare(0, prefix.size(), prefix) != 0) {
            kept.push_back(text);
        }
    }
    return kept;
}

ProcessResult run_process(const std::vector<std::string>& command,
                          const std::vector<InputStep>& input,
                          const std::vector<std::string>& environment, OutputTarget target,
                          std::chrono::milliseconds time_limit)
{
    // A child that ends before reading all its input must not kill this process.
    ::signal(SIGPIPE, SIG_IGN);

    // Built before the fork, since allocating memory is not async-signal-safe and so not allowed
    // in the child.
    const std::vector<char*> argv = c_strings(command);
    const std::vector<char*> envp = c_strings(environment);

    Pipe in = make_pipe();
    Pipe out = make_pipe();
    Pipe err = make_pipe();
    const auto deadline = std::chrono::steady_clock::now() + time_limit;
    const pid_t child = ::fork();
    if (child < 0) {
        fail("fork");
    }
    if (child == 0) {
        exec_child(argv.data(), envp.data(), in, out, err, target);
    }

    // While the parent held a write end, reading would never reach the end of the output; while it
    // held in.read_end, a write to a child that is gone would not give EPIPE.
    close_once(in.read_end);
    close_once(out.write_end);
    close_once(err.write_end);
    if (target == OutputTarget::broken_pipe) {
        close_once(out.read_end);
    }

    ProcessResult result;
    InputFeeder feeder(in.write_end, input);
    while (out.read_end >= 0 || err.read_end >= 0) {
        // Rebuilt on each turn, as descriptors turn to -1 and new output can release the next
        // input step.
        std::array<pollfd, 3> watched{{
            {out.read_end, POLLIN, 0},
            {err.read_end, POLLIN, 0},
            {feeder.waiting_fd(result.out), POLLOUT, 0},
        }};
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        // Clamped at 0 because a negative timeout makes poll wait without limit.
        const int ready = ::poll(watched.data(), watched.size(),
                                 static_cast<int>(std::max<long long>(left.count(), 0)));
        if (ready < 0) {
            if (errno == EINTR) {
                continue;
            }
            fail("poll");
        }
        if (ready == 0) {
            ::kill(child, SIGKILL);
            result.timed_out = true;
            break;
        }
        // Any event counts, not just POLLIN: a closed pipe may report only POLLHUP, and the read
        // that follows finds the end and closes the descriptor.
        if (watched[0].revents != 0) {
            read_some(out.read_end, result.out);
        }
        if (watched[1].revents != 0) {
            read_some(err.read_end, result.err);
        }
        if (watched[2].revents != 0) {
            feeder.write_some();
        }
    }
    close_once(out.read_end);
    close_once(err.read_end);

    const int status = wait_for_exit(child);
    if (WIFEXITED(status)) {
        result.exit_status = WEXITSTATUS(status);
    } else if (WIFSIGNALED(status)) {
        result.signal = WTERMSIG(status);
    }
    return result;
}

ProcessResult run_process(const std::vector<std::string>& command, const std::string& input,
                          const std::vector<std::string>& environment, OutputTarget target)
{
    // Any output begins with the empty string, so this single step is ready on the first turn.
    return run_process(command, {{"", input}}, environment, target);
}
