// Feeds arbitrary bytes to the preference store as its file: loading must never crash, and every value
// it keeps must read back as the kind it was stored with.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "FuzzScratch.h"
#include "engine/platform/Preferences.h"

namespace {

const std::filesystem::path& folder() {
    static const std::filesystem::path path = fuzz::makeScratchFolder("fuzz-prefs");
    return path;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::emptyFolder(folder());
    const std::string file = (folder() / "preferences.xml").string();
    fuzz::writeInput(file, data, size);
    engine::Preferences& store = engine::Preferences::instance();
    store.load(file);
    const int coins = store.getInt("kPreference_coin", 200);
    const bool sound = store.getBool("kPreference_sound", true);
    // What was kept survives a flush and a reload unchanged.
    store.setInt("kPreference_coin", coins);
    if (!store.flush())
        std::abort();
    store.load(file);
    if (store.getInt("kPreference_coin", 200) != coins || store.getBool("kPreference_sound", true) != sound)
        std::abort();
    return 0;
}
