// Shared set-up of the shell tests: a fresh data root per test and small generated resources.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace shelltest {

// A new, empty folder under the system's temporary folder, removed by the destructor.
class TempDir {
public:
    explicit TempDir(const std::string& tag);
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& path() const { return mPath; }
    std::string str() const { return mPath.string(); }

private:
    std::filesystem::path mPath;
};

// Points the engine's files and preference store at a fresh data root, and the settings store at
// what that (empty) preference store holds.
void useFreshDataRoot(const TempDir& dataRoot);

// The packaged database's schema and first rows: level 1 of both worlds, achievements 0-14.
void writeProgressDatabase(const std::filesystem::path& file);

// A frame of a generated atlas.
struct AtlasFrames {
    std::string plist;
    std::string texture;
    std::vector<std::string> frames;
};

// The atlases of the menus, the public atlas, the in-game and help atlases, with a few frames each.
const std::vector<AtlasFrames>& generatedAtlases();

// A resource root holding every generated atlas, "loading.png" and the three number images under
// "images"; returns the root.
std::string writeResourceRoot(const TempDir& dir);

} // namespace shelltest
