// InflateStream: a zlib stream inflated in exact-sized pieces.
#pragma once

#include <zlib.h>

#include <cstddef>
#include <cstdint>

namespace engine {

class InflateStream {
public:
    // `data` must outlive the stream.
    InflateStream(const uint8_t* data, size_t size);
    ~InflateStream();

    // Fills `out` exactly (false also when the stream could not be set up); `last` also asks for the stream
    // (and its checksum) to end there.
    bool inflateInto(uint8_t* out, size_t size, bool last);

    InflateStream(const InflateStream&) = delete;
    InflateStream& operator=(const InflateStream&) = delete;

private:
    z_stream mStream{};
    bool mReady = false;
};

} // namespace engine
