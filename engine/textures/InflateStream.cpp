// InflateStream: a zlib stream inflated in exact-sized pieces.
#include "engine/textures/InflateStream.h"

namespace engine {

// Wraps one zlib inflate state over memory the caller owns and hands its output out in consecutive
// pieces, each filling its buffer exactly.
InflateStream::InflateStream(const uint8_t* data, size_t size) {
    mStream.next_in = const_cast<Bytef*>(data);
    mStream.avail_in = static_cast<uInt>(size);
    mReady = inflateInit(&mStream) == Z_OK;
}

InflateStream::~InflateStream() {
    if (mReady)
        inflateEnd(&mStream);
}

bool InflateStream::inflateInto(uint8_t* out, size_t size, bool last) {
    if (!mReady)
        return false;
    mStream.next_out = out;
    mStream.avail_out = static_cast<uInt>(size);
    const int rc = inflate(&mStream, last ? Z_FINISH : Z_SYNC_FLUSH);
    // A full buffer is not enough for the last piece: Z_STREAM_END comes only once the checksum
    // has matched.
    return mStream.avail_out == 0 && (last ? rc == Z_STREAM_END : rc == Z_OK);
}

} // namespace engine
