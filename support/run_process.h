#ifndef POWER_SUPPORT_RUN_PROCESS_H
#define POWER_SUPPORT_RUN_PROCESS_H

#include <chrono>
#include <string>
#include <vector>

// Where the child's standard output goes.
enum class OutputTarget {
    pipe,         // captured
    full_device,  // /dev/full: every write fails with ENOSPC
    closed,       // descriptor 1 closed
    broken_pipe,  // a pipe whose read end is already closed
};

// Text for the child's standard input, written only once everything the
// child has written to standard output so far begins with after_output, as
// a person types an answer only once its prompt is on the screen. An empty
// after_output writes at once.
struct InputStep {
    std::string after_output;
    std::string text;
};

struct ProcessResult {
    std::string out;
    std::string err;
    int exit_status = -1;    // -1 when the child was killed by a signal
    int signal = 0;          // the signal that killed it, 0 when it exited
    bool timed_out = false;  // killed (SIGKILL) for running past its time
};

constexpr std::chrono::milliseconds default_time_limit{30000};

// Runs command (the program's path, then its arguments) with the given
// environment ("NAME=value" entries) and its standard input on a pipe, fed
// step by step and then closed, and standard error captured. Both outputs are
// read as they come, so a child that writes much to either never blocks. A
// child still running after time_limit is killed. SIGPIPE is reset to its
// default in the child, whatever this process's disposition, so the child
// sees the default behaviour.
ProcessResult run_process(const std::vector<std::string>& command,
                          const std::vector<InputStep>& input,
                          const std::vector<std::string>& environment, OutputTarget target,
                          std::chrono::milliseconds time_limit = default_time_limit);

// The same with all of input written at once.
ProcessResult run_process(const std::vector<std::string>& command, const std::string& input,
                          const std::vector<std::string>& environment, OutputTarget target);

// This process's environment, less the variable called name.
std::vector<std::string> environment_without(const std::string& name);

#endif
