// Files: resource look-up through search paths, whole-file reads, the writable path.
#include "engine/platform/Files.h"

#include "engine/base/Log.h"
#include "engine/platform/WholeFile.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace engine {
namespace {

namespace fs = std::filesystem;

std::string defaultDataRoot() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    // A relative XDG_DATA_HOME is ignored. With "/data" the folder lies directly under /data;
    // otherwise it goes under .local/share in HOME, or in the current folder when HOME is unset or
    // empty.
    if (xdg != nullptr && xdg[0] == '/')
        return (fs::path(xdg) / "popcomb").string();
    const char* home = std::getenv("HOME");
    const fs::path base = (home != nullptr && home[0] != '\0') ? fs::path(home) : fs::current_path();
    return (base / ".local" / "share" / "popcomb").string();
}

bool isPresent(const fs::path& path) {
    // With the error_code overload exists() does not throw for a file system error; a path that
    // cannot be checked counts as absent.
    std::error_code error;
    return fs::exists(path, error);
}

// A file that exists but cannot be read (a folder, an I/O error) is logged by WholeFile.
std::optional<std::string> readWhole(const std::string& path) {
    WholeFile::Result file = WholeFile::read(path);
    if (!file.ok())
        return std::nullopt;
    return std::move(file.data);
}

} // namespace

Files& Files::instance() {
    static Files files;
    return files;
}

Files::Files() = default;

void Files::setResourceRoot(std::string root) {
    std::lock_guard lock(mMutex);
    mResourceRoot = std::move(root);
    // Remembered paths were found under the old root, so they must go in the same locked step.
    mResolved.clear();
}

std::string Files::resourceRoot() const {
    std::lock_guard lock(mMutex);
    return mResourceRoot;
}

void Files::setSearchPaths(std::vector<std::string> paths) {
    std::lock_guard lock(mMutex);
    mSearchPaths = std::move(paths);
    mResolved.clear();
}

std::vector<std::string> Files::searchPaths() const {
    std::lock_guard lock(mMutex);
    return mSearchPaths;
}

std::string Files::fullPath(const std::string& name) const {
    if (name.empty())
        return {};
    const fs::path asGiven(name);
    // Absolute names skip the search paths and the cache, and are checked on disk each time.
    if (asGiven.is_absolute())
        return isPresent(asGiven) ? name : std::string();

    {
        // The lock ends with this block because resolveResource takes the same mutex. A remembered
        // path is returned without checking the disk again.
        std::lock_guard lock(mMutex);
        const auto known = mResolved.find(name);
        if (known != mResolved.end())
            return known->second;
    }
    return resolveResource(name);
}

std::string Files::resolveResource(const std::string& name) const {
    // The settings are copied under the lock and the disk is probed without it, so slow look-ups
    // do not hold up other threads.
    std::unique_lock lock(mMutex);
    const std::string rootText = mResourceRoot;
    const std::vector<std::string> searchPaths = mSearchPaths;
    lock.unlock();

    const fs::path root(rootText);
    const fs::path asGiven(name);
    std::string found;
    // The first match wins, so earlier search paths override later ones. The root itself is tried
    // only after all of them.
    for (const std::string& searchPath : searchPaths) {
        const fs::path candidate = root / searchPath / asGiven;
        if (isPresent(candidate)) {
            // Normalising works on the text alone: "res/a/../b.png" becomes "res/b.png", without
            // following symbolic links.
            found = candidate.lexically_normal().string();
            break;
        }
    }
    if (found.empty() && isPresent(root / asGiven))
        found = (root / asGiven).lexically_normal().string();
    // Misses are not remembered, so a file that appears later can still be found.
    if (found.empty())
        return found;
    lock.lock();
    // Remembered only if the root and the search paths did not change during the look-up.
    if (mResourceRoot == rootText && mSearchPaths == searchPaths)
        mResolved.emplace(name, found);
    return found;
}

bool Files::exists(const std::string& name) const {
    return !fullPath(name).empty();
}

std::optional<std::vector<uint8_t>> Files::readBytes(const std::string& name) const {
    const std::string path = fullPath(name);
    // resourceRoot() locks the mutex itself, so this message must be logged with no lock held.
    if (path.empty()) {
        log("Files: \"%s\" not found under the resource root \"%s\"", name.c_str(), resourceRoot().c_str());
        return std::nullopt;
    }
    auto text = readWhole(path);
    if (!text)
        return std::nullopt;
    return std::vector<uint8_t>(text->begin(), text->end());
}

std::optional<std::string> Files::readText(const std::string& name) const {
    const std::string path = fullPath(name);
    if (path.empty()) {
        log("Files: \"%s\" not found under the resource root \"%s\"", name.c_str(), resourceRoot().c_str());
        return std::nullopt;
    }
    return readWhole(path);
}

void Files::setDataRoot(std::string root) {
    std::lock_guard lock(mMutex);
    // The remembered look-ups stay, since they depend only on the resource root and the search
    // paths.
    mDataRoot = std::move(root);
}

std::string Files::dataRoot() const {
    std::lock_guard lock(mMutex);
    // Until a root is set, the default is worked out on each call and follows changes in the
    // environment.
    return mDataRoot.empty() ? defaultDataRoot() : mDataRoot;
}

std::string Files::writablePath() const {
    const fs::path folder = fs::path(dataRoot()) / "files";
    std::error_code error;
    // An existing folder is not an error. If creation fails, the path is still returned after the
    // log line, so a caller learns of it only when its own write fails.
    fs::create_directories(folder, error);
    if (error)
        log("Files: cannot create \"%s\": %s", folder.c_str(), error.message().c_str());
    std::string path = folder.string();
    // The closing slash lets callers append a file name directly.
    path.push_back('/');
    return path;
}

} // namespace engine
