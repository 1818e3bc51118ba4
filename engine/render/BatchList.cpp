// BatchList: joining geometry to the batch of its state, looking back past batches it misses.
#include "engine/render/BatchList.h"

#include <algorithm>

namespace engine {
namespace {

// Strictly overlapping areas: rectangles that only touch share no pixel.
bool intersect(const SDL_FRect& a, const SDL_FRect& b) {
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

SDL_FRect unite(const SDL_FRect& a, const SDL_FRect& b) {
    const float x0 = std::min(a.x, b.x);
    const float y0 = std::min(a.y, b.y);
    const float x1 = std::max(a.x + a.w, b.x + b.w);
    const float y1 = std::max(a.y + a.h, b.y + b.h);
    return {x0, y0, x1 - x0, y1 - y0};
}

} // namespace

BatchList::Batch& BatchList::batchFor(Texture* texture, BlendMode blend, const SDL_FRect& bounds) {
    // The walk runs from the newest batch to the oldest, and passed <= kLookBack admits nine of
    // them: the last one plus up to eight behind it. With an empty list the first i-- > 0 test
    // fails and a new batch is started.
    for (size_t i = mCount, passed = 0; i-- > 0 && passed <= kLookBack; ++passed) {
        Batch& batch = mBatches[i];
        if (batch.texture == texture && batch.blend == blend) {
            record(batch, bounds);
            return batch;
        }
        // The state test above comes first because overlapping a batch of the same state is
        // harmless: the new geometry is appended after what that batch holds. Overlapping any
        // other batch ends the search, since going further back would draw under it.
        if (overlaps(batch, bounds))
            break;
    }
    Batch& batch = startBatch(texture, blend);
    record(batch, bounds);
    return batch;
}

BatchList::Batch& BatchList::startBatch(Texture* texture, BlendMode blend) {
    if (mCount == mBatches.size())
        mBatches.emplace_back();
    Batch& batch = mBatches[mCount++];
    batch.texture = texture;
    batch.blend = blend;
    batch.vertices.clear();
    batch.indices.clear();
    batch.pieces.clear();
    batch.quads = 0;
    return batch;
}

void BatchList::record(Batch& batch, const SDL_FRect& bounds) {
    // startBatch() leaves the extent of a reused slot as it was, so empty pieces, not the extent,
    // mark a fresh batch.
    batch.extent = batch.pieces.empty() ? bounds : unite(batch.extent, bounds);
    batch.pieces.push_back(bounds);
}

bool BatchList::overlaps(const Batch& batch, const SDL_FRect& bounds) {
    if (!intersect(batch.extent, bounds))
        return false;
    if (batch.pieces.size() > kPiecesChecked)
        return true;
    return std::any_of(batch.pieces.begin(), batch.pieces.end(),
                       [&](const SDL_FRect& piece) { return intersect(piece, bounds); });
}

void BatchList::clear() {
    mCount = 0;
}

bool BatchList::uses(const Texture* texture) const {
    return std::any_of(mBatches.begin(), mBatches.begin() + std::ptrdiff_t(mCount),
                       [texture](const Batch& batch) { return batch.texture == texture; });
}

void BatchList::forget(const Texture* texture) {
    size_t kept = 0;
    for (size_t i = 0; i < mCount; ++i) {
        if (mBatches[i].texture != texture) {
            // Swapping keeps the vectors of dropped batches for reuse behind mCount, and the
            // survivors keep their order: A, B, C without B becomes A, C, B with a count of 2.
            if (kept != i)
                std::swap(mBatches[kept], mBatches[i]);
            ++kept;
        }
    }
    mCount = kept;
}

} // namespace engine
