// WholeFile: reads a whole file into memory and answers with the outcome; it never throws.
#pragma once

#include <string>

namespace engine {

class WholeFile {
public:
    enum class Status { Read, Missing, Unreadable };

    struct Result {
        Status status = Status::Missing;
        std::string data;
        // Why the file could not be read (empty when it was).
        std::string failure;

        bool ok() const { return status == Status::Read; }
    };

    // Missing: nothing at `path`. Unreadable (logged): a folder, a device or pipe, no permission, an
    // I/O error, or a file too large to hold. Callers treat both as "no file".
    static Result read(const std::string& path);

    static constexpr long long kMaxSize = 256LL * 1024 * 1024;
};

} // namespace engine
