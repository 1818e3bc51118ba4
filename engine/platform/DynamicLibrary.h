// DynamicLibrary: a library opened with dlopen, its functions looked up by name, and why it or one
// of them is missing.
#pragma once

#include <string>

namespace engine {

class DynamicLibrary {
public:
    // Opens `file` for good (it is never closed: its functions stay callable until the process ends).
    explicit DynamicLibrary(const char* file);
    // The function called `name`, or null; the first that is missing is named in problem().
    void* function(const char* name);
    // Empty when the library opened and every function asked for was found.
    const std::string& problem() const { return mProblem; }

    // Runs `open` once, on a short-lived thread of its own, so that a later call waits for less.
    static void openOnThread(void (*open)());

private:
    std::string mFile;
    void* mHandle = nullptr;
    std::string mProblem;
};

} // namespace engine
