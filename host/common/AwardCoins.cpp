// AwardCoins: claiming, reading and clearing the award file.
#include "host/common/AwardCoins.h"

#include "engine/base/Log.h"
#include "engine/platform/AtomicFile.h"
#include "engine/platform/WholeFile.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <climits>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <optional>
#include <unistd.h>
#include <vector>

namespace host {
namespace {

namespace fs = std::filesystem;

constexpr const char* kAwardFile = "award_coins";
constexpr const char* kClaimPrefix = "award_coins.claimed-";
// An empty claim younger than this may still be written by a slow writer; it waits for a later call.
constexpr auto kWriterGrace = std::chrono::seconds(2);

// Makes every claim name of this process unique.
std::atomic<unsigned> claimCount{0};

std::optional<long long> sumOfNumbers(const std::string& text) {
    long long sum = 0;
    const char* cursor = text.data();
    const char* end = cursor + text.size();
    while (true) {
        while (cursor != end && std::isspace(static_cast<unsigned char>(*cursor)))
            ++cursor;
        if (cursor == end)
            return sum;
        int value = 0;
        const auto [stop, error] = std::from_chars(cursor, end, value);
        if (error != std::errc() || (stop != end && !std::isspace(static_cast<unsigned char>(*stop)))) {
            return std::nullopt;
        }
        sum += value;
        cursor = stop;
    }
}

bool isFreshAndEmpty(const fs::path& path) {
    std::error_code error;
    if (fs::file_size(path, error) != 0 || error)
        return false;
    const auto modified = fs::last_write_time(path, error);
    return !error && fs::file_time_type::clock::now() - modified < kWriterGrace;
}

} // namespace

AwardCoins::AwardCoins(std::string dataRoot) : mFolder(std::move(dataRoot)) {}

std::string AwardCoins::claim() {
    const fs::path award = fs::path(mFolder) / kAwardFile;
    const std::string claimPath = (fs::path(mFolder) / kClaimPrefix).string() + std::to_string(::getpid()) +
                                  "-" + std::to_string(std::time(nullptr)) + "-" +
                                  std::to_string(++claimCount);
    if (std::rename(award.c_str(), claimPath.c_str()) == 0)
        return claimPath;
    if (errno != ENOENT)
        engine::log("AwardCoins: cannot claim \"%s\": %s", award.c_str(), std::strerror(errno));
    return {};
}

int AwardCoins::collect(const std::string& claimPath) {
    const engine::WholeFile::Result file = engine::WholeFile::read(claimPath);
    const std::string& text = file.data;
    const std::optional<long long> coins = file.ok() ? sumOfNumbers(text) : std::nullopt;
    if (!coins) {
        const std::string aside =
            (fs::path(mFolder) / "award_coins.invalid-").string() + std::to_string(std::time(nullptr));
        std::rename(claimPath.c_str(), aside.c_str());
        engine::log("AwardCoins: \"%s\" is not a number of coins; kept as \"%s\"", text.c_str(),
                    aside.c_str());
        return 0;
    }
    ::unlink(claimPath.c_str());
    return static_cast<int>(std::clamp<long long>(*coins, INT_MIN, INT_MAX));
}

int AwardCoins::take() {
    std::error_code error;
    if (!fs::is_directory(mFolder, error))
        return 0;
    claim();

    // Every claim: this call's, and any an earlier call left behind.
    std::vector<std::string> claims;
    for (const auto& entry : fs::directory_iterator(mFolder, error)) {
        if (entry.path().filename().string().rfind(kClaimPrefix, 0) == 0)
            claims.push_back(entry.path().string());
    }
    long long total = 0;
    bool collected = false;
    for (const std::string& claimPath : claims) {
        if (isFreshAndEmpty(claimPath))
            continue;
        total += collect(claimPath);
        collected = true;
    }
    if (collected)
        engine::AtomicFile::syncParentFolder((fs::path(mFolder) / kAwardFile).string());
    return static_cast<int>(std::clamp<long long>(total, INT_MIN, INT_MAX));
}

} // namespace host
