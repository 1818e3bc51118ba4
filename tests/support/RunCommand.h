// RunCommand: a shell command run to its end, with what it wrote and how it ended.
#pragma once

#include <array>
#include <cstdio>
#include <memory>
#include <string>
#include <sys/wait.h>

namespace testsupport {

struct CommandOutcome {
    int exitCode = -1;  // -1 when it did not start or did not exit by itself
    std::string output; // stdout and stderr
};

inline CommandOutcome runCommand(const std::string& command) {
    const std::string withErrors = command + " 2>&1";
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(::popen(withErrors.c_str(), "r"), ::pclose);
    CommandOutcome outcome;
    if (!pipe)
        return outcome;
    std::array<char, 4096> buffer;
    size_t got = 0;
    while ((got = std::fread(buffer.data(), 1, buffer.size(), pipe.get())) > 0)
        outcome.output.append(buffer.data(), got);
    const int status = ::pclose(pipe.release());
    outcome.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return outcome;
}

} // namespace testsupport
