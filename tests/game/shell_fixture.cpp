// Shared set-up of the shell tests.
#include "shell_fixture.h"

#include <unistd.h>

#include <fstream>
#include <stdexcept>

#include "engine/platform/Files.h"
#include "engine/platform/Preferences.h"
#include "engine/scene/Node.h"
#include "engine/testing/HeadlessHarness.h"
#include "engine/textures/SpriteSheetPlist.h"
#include "engine/textures/TextureCache.h"
#include "storage/KxConfig.h"

namespace shelltest {

namespace fs = std::filesystem;

// Supplies temporary folders, points the engine's file, preference and settings stores at chosen
// roots, and steps or renders a headless harness for the shell tests. Those stores are shared by
// the whole process, so a change made here stays in force until another call replaces it. Folder
// names join the tag, the process id and a counter, which keeps parallel test programs and several
// folders of one test apart.
TempDir::TempDir(const std::string& tag) {
    static int serial = 0;
    mPath = fs::temp_directory_path() /
            ("popcomb-shell-" + tag + "-" + std::to_string(getpid()) + "-" + std::to_string(++serial));
    // A process id can come round again, so a folder left by an earlier run is wiped first.
    fs::remove_all(mPath);
    fs::create_directories(mPath);
}

TempDir::~TempDir() {
    std::error_code ignored;
    // The overload with an error code does not throw for a failed removal; an exception leaving a
    // destructor would end the program.
    fs::remove_all(mPath, ignored);
}

void usePackagedResources() {
    engine::Files::instance().setResourceRoot(POPCOMB_TEST_RESOURCES);
    engine::Files::instance().setSearchPaths({});
}

std::vector<std::string> framesOfPlist(const std::string& plist) {
    std::vector<std::string> names;
    std::optional<std::string> text = engine::Files::instance().readText(plist);
    if (!text) {
        throw std::runtime_error("missing " + plist);
    }
    std::string error;
    auto sheet = engine::SpriteSheetPlist::parse(text->data(), text->size(), &error);
    if (!sheet) {
        throw std::runtime_error(plist + ": " + error);
    }
    for (const engine::PlistFrame& frame : sheet->frames) {
        names.push_back(frame.name);
    }
    return names;
}

bool stepUntil(engine::testing::HeadlessHarness& harness, const std::function<bool()>& done,
               double limitSeconds) {
    // Game time runs at 60 frames a second here, so the default limit of 20 seconds gives 1200
    // frames.
    const int frames = static_cast<int>(limitSeconds * 60.0);
    for (int frame = 0; frame < frames && !done(); ++frame) {
        harness.step();
    }
    // Asked once more because the last step may have been the one that finished the work. `done`
    // must therefore bear another call after it has answered true.
    return done();
}

bool drawnAt(engine::testing::HeadlessHarness& harness, engine::Node* node, const engine::Vec2& point) {
    const int x = static_cast<int>(point.x);
    const int y = static_cast<int>(point.y);
    harness.render();
    const engine::Color4B shown = harness.pixelAt(x, y);
    const bool visible = node->isVisible();
    node->setVisible(false);
    harness.render();
    const engine::Color4B hidden = harness.pixelAt(x, y);
    // Only the flag is put back; the last picture rendered is still the one without the node.
    node->setVisible(visible);
    return shown != hidden;
}

void finishTextureLoads(engine::testing::HeadlessHarness& harness) {
    stepUntil(harness, [] { return engine::TextureCache::instance().pendingAsyncCount() == 0; });
}

void useFreshDataRoot(const TempDir& dataRoot) {
    engine::Files::instance().setDataRoot(dataRoot.str());
    // The order matters: load reads the preference file of the root just set, and reload then
    // takes the settings from those preferences.
    engine::Preferences::instance().load();
    KxConfig::getConfig()->reload();
}

void copyPackagedDatabase(const fs::path& file) {
    fs::create_directories(file.parent_path());
    // Without overwrite_existing, copy_file would throw when a database already stands there.
    fs::copy_file(fs::path(POPCOMB_TEST_RESOURCES) / "bub", file, fs::copy_options::overwrite_existing);
}

} // namespace shelltest
