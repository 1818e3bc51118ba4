// MP3 encoding of mono 44.1 kHz samples with libmp3lame, with the LAME info frame so players
// know the encoder's delay and padding.
#pragma once

#include <cstdint>
#include <vector>

namespace assets {

class Mp3Encoder {
public:
    // Throws std::runtime_error when the encoder fails.
    static std::vector<uint8_t> encode(const std::vector<float>& samples, int sampleRate, int kbps);
};

}  // namespace assets
