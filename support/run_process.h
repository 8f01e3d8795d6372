#ifndef POWER_SUPPORT_RUN_PROCESS_H
#define POWER_SUPPORT_RUN_PROCESS_H

#include <string>
#include <vector>

// Where the child's standard output goes.
enum class OutputTarget {
    pipe,         // captured
    full_device,  // /dev/full: every write fails with ENOSPC
    closed,       // descriptor 1 closed
    broken_pipe,  // a pipe whose read end is already closed
};

struct ProcessResult {
    std::string out;
    std::string err;
    int exit_status = -1;  // -1 when the child was killed by a signal
    int signal = 0;        // the signal that killed it, 0 when it exited
};

// Runs command (the program's path, then its arguments) with the given
// environment ("NAME=value" entries), input written to a pipe on its standard
// input, and standard error captured. SIGPIPE is reset to its default in the
// child, whatever this process's disposition, so the child sees the default
// behaviour.
ProcessResult run_process(const std::vector<std::string>& command, const std::string& input,
                          const std::vector<std::string>& environment, OutputTarget target);

// This process's environment, less the variable called name.
std::vector<std::string> environment_without(const std::string& name);

#endif
