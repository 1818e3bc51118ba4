// Feeds arbitrary text to the replay link decoder, both as a link and as the record bytes inside a
// well-formed link: it answers a record or a fault and never crashes, and a record it answers is
// within bounds and comes back the same through the encoder.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <variant>

#include "replay/ReplayLink.h"
#include "support/ReplayLinkBytes.h"

namespace {

constexpr uint32_t kHash = 0x1234abcd;

void checkRecord(const ReplayRecord& record) {
    if (record.world < 1 || record.world > 2 || record.level < 1 || record.level > 300 || record.coins < 0)
        std::abort();
    uint32_t last = 0;
    for (const ReplayEvent& event : record.events) {
        if (event.frame < last || event.frame > ReplayLink::kMaxFrames || !std::isfinite(event.x) ||
            !std::isfinite(event.y) || std::fabs(event.x) > ReplayLink::kMaxCoordinate ||
            std::fabs(event.y) > ReplayLink::kMaxCoordinate)
            std::abort();
        last = event.frame;
    }
    const auto again = ReplayLink::decode(ReplayLink::encode(record), record.levelSetHash);
    if (!std::holds_alternative<ReplayRecord>(again) || std::get<ReplayRecord>(again) != record)
        std::abort();
}

void decodeAndCheck(const std::string& text) {
    const auto decoded = ReplayLink::decode(text, kHash);
    if (const auto* record = std::get_if<ReplayRecord>(&decoded))
        checkRecord(*record);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    decodeAndCheck(bytes);
    // Most texts fail the checksum: the same bytes as a record inside a sound link go deeper.
    if (size <= ReplayLink::kMaxRecordBytes)
        decodeAndCheck(replayLinkOfBytes(bytes));
    return 0;
}
