// Feeds arbitrary bytes to the host as the award file: it is collected once (or kept aside when it is
// no list of numbers), held until settled, and the next call finds nothing.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>

#include "FuzzScratch.h"
#include "host/common/AwardCoins.h"

namespace {

const std::filesystem::path& folder() {
    static const std::filesystem::path path = fuzz::makeScratchFolder("fuzz-award");
    return path;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::emptyFolder(folder());
    fuzz::writeInput(folder() / "award_coins", data, size);
    host::AwardCoins award(folder().string());
    award.take();
    if (std::filesystem::exists(folder() / "award_coins") || award.take() != 0)
        std::abort();
    award.settle(host::AwardCoins::Outcome::Saved);
    return 0;
}
