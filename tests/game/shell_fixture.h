// Shared set-up of the shell tests: fresh data roots, the packaged resources, waiting for loads.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace engine {
class Node;
struct Vec2;
namespace testing {
class HeadlessHarness;
}
} // namespace engine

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

// The packaged resources the build generates, with no search path (Res::initRes sets it).
void usePackagedResources();

// The frame names of an atlas's frame list, read through the engine's files.
std::vector<std::string> framesOfPlist(const std::string& plist);

// Steps frames until `done` answers true, for at most `limitSeconds` of game time (the harness's
// clock waits for texture decodes itself). Answers `done()`.
bool stepUntil(engine::testing::HeadlessHarness& harness, const std::function<bool()>& done,
               double limitSeconds = 20.0);

// Whether `node` shows at the design point: the colour drawn there changes when it is hidden.
bool drawnAt(engine::testing::HeadlessHarness& harness, engine::Node* node, const engine::Vec2& point);

// Steps until every requested texture load has answered, so none spills into the next test.
void finishTextureLoads(engine::testing::HeadlessHarness& harness);

// Points the engine's files and preference store at a fresh data root, and the settings store at
// what that (empty) preference store holds.
void useFreshDataRoot(const TempDir& dataRoot);

// A copy of the packaged progress database at `file`.
void copyPackagedDatabase(const std::filesystem::path& file);

} // namespace shelltest
