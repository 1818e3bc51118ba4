// Preferences: the key-value preference store (bool and int values), kept in a small XML file.
#pragma once

#include <map>
#include <string>
#include <variant>

#include "engine/platform/AtomicFile.h"

namespace engine {

// Values live in memory; only flush() writes the file, replacing it atomically. The store loads
// itself from the default file (<writable path>/preferences.xml) on first use unless load() chose
// another. A missing file means every key takes its default. A file that is there but cannot be read
// (no permission, an I/O error, a symbolic link, which is not followed) is logged and left alone: the
// store starts from defaults and flush() refuses to write over it. A folder in its place, or a file
// that is not a preference file, is logged, kept aside as "<file>.corrupt-<unix time>" and the store
// starts from defaults. A bad entry costs only itself: it is dropped with a log line naming it, the good ones
// are kept, and the original file is copied aside before the store is rewritten without it. Loading also
// removes the temporary files of flushes a crash interrupted.
class Preferences {
public:
    static Preferences& instance();

    static constexpr const char* kDefaultFileName = "preferences.xml";

    // Drops what is in memory and reads `path` ("" = the default file).
    void load(const std::string& path = "");
    const std::string& path();

    bool getBool(const std::string& key, bool defaultValue);
    int getInt(const std::string& key, int defaultValue);
    void setBool(const std::string& key, bool value);
    void setInt(const std::string& key, int value);

    // Writes the whole store; false (and a log line) when the file could not be replaced, or was
    // there at load but could not be read.
    bool flush();

    // For tests: a step run inside flush() after the new file is synced and before it replaces the
    // old one; returning false stops the flush there, as a crash would.
    void setBeforeReplaceHook(AtomicFile::BeforeRename hook);

private:
    using Value = std::variant<bool, int>;

    Preferences() = default;
    void ensureLoaded();
    // False when the text is no preference file at all; bad entries are counted in `dropped`.
    bool parse(const std::string& text, std::map<std::string, Value>& values, int& dropped) const;
    std::string serialize() const;
    void keepCorruptFileAside(const std::string& reason);
    void keepCopyAsideAndRewrite(const std::string& original, int dropped);

    bool mLoaded = false;
    bool mFileUnread = false;
    std::string mPath;
    std::map<std::string, Value> mValues;
    AtomicFile::BeforeRename mBeforeReplace;
};

} // namespace engine
