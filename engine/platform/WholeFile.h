// WholeFile: reads a whole file into memory and answers with the outcome; it never throws.
#pragma once

#include <string>

namespace engine {

class WholeFile {
public:
    // Unreadable: the file is there but could not be read (no permission, an I/O error, a link that
    // is not followed); NotAFile: a folder, device or pipe in its place, or a file too large to hold.
    enum class Status { Read, Missing, Unreadable, NotAFile };
    // Data files are read with NotFollowed, so that a symbolic link cannot point them elsewhere.
    enum class Links { Followed, NotFollowed };

    struct Result {
        Status status = Status::Missing;
        std::string data;
        // Why the file could not be read (empty when it was).
        std::string failure;

        bool ok() const { return status == Status::Read; }
    };

    // Every outcome but Read and Missing is logged.
    static Result read(const std::string& path, Links links = Links::Followed);

    static constexpr long long kMaxSize = 256LL * 1024 * 1024;
};

} // namespace engine
