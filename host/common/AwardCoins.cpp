// AwardCoins: claiming, reading and clearing the award file.
#include "host/common/AwardCoins.h"

#include "engine/base/Excerpt.h"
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
#include <set>
#include <signal.h>
#include <unistd.h>
#include <vector>

namespace host {

using engine::Excerpt;

namespace {

namespace fs = std::filesystem;

constexpr const char* kAwardFile = "award_coins";
constexpr const char* kClaimPrefix = "award_coins.claimed-";
// An empty claim younger than this may still be written by a slow writer; it waits for a later call.
constexpr auto kWriterGrace = std::chrono::seconds(2);

// Makes every claim name of this process unique.
std::atomic<unsigned> claimCount{0};
// Claims this process has read and not yet settled, and those of its last take().
std::set<std::string> heldClaims;
std::vector<std::string> lastTaken;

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

// A claim is this process's own, or one whose process has ended; a live process's claim is its own.
bool isOursToCollect(const fs::path& claimPath) {
    if (heldClaims.count(claimPath.string()) != 0)
        return false;
    const std::string name = claimPath.filename().string().substr(std::strlen(kClaimPrefix));
    long long owner = 0;
    const auto [stop, error] = std::from_chars(name.data(), name.data() + name.size(), owner);
    if (error != std::errc() || owner <= 0 || owner > INT_MAX || owner == ::getpid())
        return true;
    return ::kill(static_cast<pid_t>(owner), 0) != 0 && errno == ESRCH;
}

// "<folder>/award_coins.<kind>-<unix time>", with "-n" added when that name is taken.
std::string unusedName(const std::string& folder, const std::string& kind) {
    const std::string base =
        (fs::path(folder) / ("award_coins." + kind + "-")).string() + std::to_string(std::time(nullptr));
    std::string name = base;
    std::error_code error;
    for (int n = 1; fs::symlink_status(name, error).type() != fs::file_type::not_found; ++n)
        name = base + "-" + std::to_string(n);
    return name;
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
    const engine::WholeFile::Result file =
        engine::WholeFile::read(claimPath, engine::WholeFile::Links::NotFollowed);
    const std::optional<long long> coins = file.ok() ? sumOfNumbers(file.data) : std::nullopt;
    if (!coins) {
        const std::string aside = unusedName(mFolder, "invalid");
        std::rename(claimPath.c_str(), aside.c_str());
        const std::string what = file.ok() ? Excerpt::quote(file.data) : "(" + file.failure + ")";
        engine::log("AwardCoins: %s is not a number of coins; kept as \"%s\"", what.c_str(), aside.c_str());
        return 0;
    }
    heldClaims.insert(claimPath);
    lastTaken.push_back(claimPath);
    return static_cast<int>(std::clamp<long long>(*coins, INT_MIN, INT_MAX));
}

void AwardCoins::settle(Outcome outcome) {
    for (const std::string& claimPath : lastTaken) {
        heldClaims.erase(claimPath);
        if (outcome == Outcome::Saved) {
            ::unlink(claimPath.c_str());
            continue;
        }
        const std::string aside = unusedName(mFolder, "refused");
        if (std::rename(claimPath.c_str(), aside.c_str()) == 0)
            engine::log("AwardCoins: the refused award is kept as \"%s\"", aside.c_str());
    }
    if (!lastTaken.empty())
        engine::AtomicFile::syncParentFolder((fs::path(mFolder) / kAwardFile).string());
    lastTaken.clear();
}

int AwardCoins::take() {
    std::error_code error;
    if (!fs::is_directory(mFolder, error))
        return 0;
    claim();
    // Claims an earlier take() did not settle stay held (their coins may not be saved); a later
    // start collects them again.
    lastTaken.clear();

    // Every claim of ours: this call's, and any an ended process left behind.
    std::vector<std::string> claims;
    for (const auto& entry : fs::directory_iterator(mFolder, error)) {
        if (entry.path().filename().string().rfind(kClaimPrefix, 0) == 0 && isOursToCollect(entry.path()))
            claims.push_back(entry.path().string());
    }
    long long total = 0;
    for (const std::string& claimPath : claims) {
        if (!isFreshAndEmpty(claimPath))
            total += collect(claimPath);
    }
    return static_cast<int>(std::clamp<long long>(total, INT_MIN, INT_MAX));
}

} // namespace host
