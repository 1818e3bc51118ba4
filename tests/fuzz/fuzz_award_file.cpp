// Feeds arbitrary bytes to the host as the award file: it is collected once (or kept aside when it is
// no list of numbers), and the next call finds nothing.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include "engine/base/Log.h"
#include "host/AwardCoins.h"

namespace {

const std::filesystem::path& folder() {
    static const std::filesystem::path path = [] {
        // Memory-backed when possible: every input is written, synced and renamed.
        const std::filesystem::path base =
            std::filesystem::is_directory("/dev/shm") ? "/dev/shm" : std::filesystem::temp_directory_path();
        std::string pattern = (base / "fuzz-award-XXXXXX").string();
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
    {
        std::ofstream out(folder() / "award_coins", std::ios::binary);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    host::AwardCoins award(folder().string());
    award.take();
    if (std::filesystem::exists(folder() / "award_coins") || award.take() != 0)
        std::abort();
    return 0;
}
