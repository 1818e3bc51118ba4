// ReplayLink: a ReplayRecord as the text of a link's "#replay=" fragment (deflated, base64url),
// and back. Decoding never trusts its input: every length, count and value is checked.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

#include "replay/ReplayRecord.h"

class ReplayLink {
public:
    enum class Fault { Damaged, OtherVersion };

    static constexpr const char* kFragmentKey = "replay=";
    // Longer texts are refused before anything is decoded.
    static constexpr size_t kMaxLinkLength = 64 * 1024;
    // What the inflated record may take at most.
    static constexpr size_t kMaxRecordBytes = 512 * 1024;
    static constexpr uint32_t kMaxFrames = 60u * 60u * 60u * 4u;
    static constexpr float kMaxCoordinate = 4096.0f;

    // The fragment's value (without "#replay=").
    static std::string encode(const ReplayRecord& record);
    // A whole link, a fragment ("#replay=..." or "replay=...") or the bare value; surrounding
    // white space is ignored. `levelSetHash` is this build's.
    static std::variant<ReplayRecord, Fault> decode(std::string_view text, uint32_t levelSetHash);

    // The one-line message a fault shows.
    static const char* message(Fault fault);

    ReplayLink() = delete;
};
