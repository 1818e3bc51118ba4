// Feeds arbitrary bytes to the preference store as its file: loading must never crash, and every value
// it keeps must read back as the kind it was stored with.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include "engine/base/Log.h"
#include "engine/platform/Preferences.h"

namespace {

const std::filesystem::path& folder() {
    static const std::filesystem::path path = [] {
        // Memory-backed when possible: every input is written, synced and renamed.
        const std::filesystem::path base =
            std::filesystem::is_directory("/dev/shm") ? "/dev/shm" : std::filesystem::temp_directory_path();
        std::string pattern = (base / "fuzz-prefs-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr)
            std::abort();
        engine::setLogSink([](const std::string&) {});
        return std::filesystem::path(pattern);
    }();
    return path;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::error_code ignored;
    for (const auto& entry : std::filesystem::directory_iterator(folder()))
        std::filesystem::remove_all(entry.path(), ignored);
    const std::string file = (folder() / "preferences.xml").string();
    {
        std::ofstream out(file, std::ios::binary);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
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
