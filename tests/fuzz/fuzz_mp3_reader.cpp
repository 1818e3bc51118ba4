// libFuzzer target: reading an MP3 file's playing time must end, with a time or without one, on any
// bytes. Odd first bytes repeat the input after a valid silent frame, so the reader scans frames
// whose headers and side data are the fuzzer's.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <vector>

#include "FuzzScratch.h"
#include "engine/platform/Mp3Info.h"

namespace {

const std::filesystem::path& folder() {
    static const std::filesystem::path path = fuzz::makeScratchFolder("fuzz-mp3");
    return path;
}

// One silent MPEG-1 Layer III frame: 44.1 kHz, 128 kbit/s, stereo, 417 bytes.
std::vector<uint8_t> silentFrame() {
    std::vector<uint8_t> frame(417, 0);
    frame[0] = 0xFF;
    frame[1] = 0xFB;
    frame[2] = 0x90;
    return frame;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::filesystem::path file = folder() / "sound.mp3";
    if (size > 0 && (data[0] & 1)) {
        std::vector<uint8_t> bytes = silentFrame();
        for (int copy = 0; copy < 3; ++copy)
            bytes.insert(bytes.end(), data + 1, data + size);
        fuzz::writeInput(file, bytes.data(), bytes.size());
    } else {
        fuzz::writeInput(file, data, size);
    }
    const std::optional<double> seconds = engine::Mp3Info::durationSeconds(file.string());
    if (seconds && !(*seconds >= 0.0))
        std::abort();
    return 0;
}
