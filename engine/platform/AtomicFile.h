// AtomicFile: whole-file writes that a crash can never leave half done.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace engine {

class AtomicFile {
public:
    // Called after the temporary file is written and synced, just before it takes the final name.
    // Returning false stops there, as a crash at that moment would (the temporary file stays).
    using BeforeRename = std::function<bool()>;

    // Replaces `path` with `data`: writes a temporary "<path>.tmp-XXXXXX", fsyncs it, renames it over `path`
    // and fsyncs the folder. On any failure the previous file is left as it was; failures are logged.
    static bool replace(const std::string& path, std::string_view data,
                        const BeforeRename& beforeRename = {});

    // Like replace, but never overwrites: fails (without a log line) when `path` already exists,
    // even if another process creates it meanwhile.
    static bool createNew(const std::string& path, std::string_view data);

    // A name beside `path` that nothing has yet, to keep a damaged file under:
    // "<path>.corrupt-<unix time>", with "-n" added when that name is taken.
    static std::string asideName(const std::string& path);

    // fsync of the folder holding `path`, so a rename in it is durable.
    static bool syncParentFolder(const std::string& path);

private:
    // Writes and syncs a new temporary file beside `path`; returns its name, or "" on failure.
    static std::string writeTemporary(const std::string& path, std::string_view data);
    // Syncs the folder of a file that just took its name, then tells DataWrites.
    static bool syncedAndNotified(const std::string& path);
};

} // namespace engine
