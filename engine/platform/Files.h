// Files: where the game's resources are found and where the player's data is written.
#pragma once

#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

// Resource names resolve against the resource root: first under each search path (relative to the
// root, in order), then from the root itself, so "number.png" finds <root>/images/number.png after
// the search path "images", while "images/public/public.plist" still resolves from the root.
// Absolute names are taken as they are. A resource name, once found, is remembered until the root
// or the search paths change (resources do not move while the game runs); names not found are
// looked for again each time. Safe to call from the texture loader's worker thread.
class Files {
public:
    static Files& instance();

    void setResourceRoot(std::string root);
    std::string resourceRoot() const;
    void setSearchPaths(std::vector<std::string> paths);
    std::vector<std::string> searchPaths() const;

    // The full path of an existing file or folder, or "" when nothing matches.
    std::string fullPath(const std::string& name) const;
    bool exists(const std::string& name) const;
    std::optional<std::vector<uint8_t>> readBytes(const std::string& name) const;
    std::optional<std::string> readText(const std::string& name) const;

    // The per-user data root; "" (the default) means $XDG_DATA_HOME/popcomb, else
    // ~/.local/share/popcomb.
    void setDataRoot(std::string root);
    std::string dataRoot() const;
    // <data root>/files/ with its trailing slash; the folder is created on first use.
    std::string writablePath() const;

private:
    Files();
    std::string resolveResource(const std::string& name) const;

    mutable std::mutex mMutex;
    std::string mResourceRoot;
    std::vector<std::string> mSearchPaths;
    std::string mDataRoot;
    mutable std::unordered_map<std::string, std::string> mResolved;
};

} // namespace engine
