// TextureRows: the RGBA rows of a texture container, inflated a band at a time.
#include "engine/textures/TextureRows.h"

#include <algorithm>
#include <utility>

namespace engine {

// Hands out a picture's rows in order from one forward-running inflate stream; mRowsRead marks the
// next row, and mFailed makes each read after a failed one return 0.
TextureRows::TextureRows(std::vector<uint8_t> payload, std::unique_ptr<InflateStream> stream, int width,
                         int height, const char* corruptText)
    : mPayload(std::move(payload)), mStream(std::move(stream)), mWidth(width), mHeight(height),
      mCorruptText(corruptText) {}

int TextureRows::read(uint8_t* out, int count, std::string* error) {
    // With 100 rows, 96 already read and 16 asked for, count becomes 4 and `last` is true.
    count = std::min(count, mHeight - mRowsRead);
    if (mFailed || count <= 0) {
        if (error)
            *error = mFailed ? mCorruptText : "no rows are left";
        return 0;
    }
    const bool last = mRowsRead + count == mHeight;
    if (!mStream->inflateInto(out, size_t(count) * size_t(mWidth) * 4, last)) {
        mFailed = true;
        if (error)
            *error = mCorruptText;
        return 0;
    }
    mRowsRead += count;
    return count;
}

} // namespace engine
