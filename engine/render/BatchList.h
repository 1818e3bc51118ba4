// BatchList: the pending draw batches of one stretch of a frame, merged where the order allows.
#pragma once

#include <SDL.h>

#include <cstddef>
#include <vector>

#include "engine/render/BlendMode.h"

namespace engine {

class Texture;

// Triangles that share texture and blend mode are drawn by one geometry call. A piece of geometry
// whose state differs from the last batch may still join an earlier batch of its state, provided
// its bounds overlap nothing appended to the batches after that one: it is then drawn earlier than
// it was appended, which no pixel can tell. Bounds are in frame pixels; the look-back is short
// (kLookBack batches, and a batch of more than kPiecesChecked pieces whose extent meets the new
// bounds counts as overlapping), so appending stays cheap.
class BatchList {
public:
    struct Batch {
        Texture* texture = nullptr;
        BlendMode blend = BlendMode::Alpha;
        std::vector<SDL_Vertex> vertices;
        std::vector<int> indices;
        std::vector<SDL_FRect> pieces;
        SDL_FRect extent{};
        int quads = 0; // of the triangles, those appended as quads
    };

    static constexpr size_t kLookBack = 8;
    static constexpr size_t kPiecesChecked = 32;

    // The batch new geometry with these bounds is to be appended to (its bounds already recorded).
    Batch& batchFor(Texture* texture, BlendMode blend, const SDL_FRect& bounds);

    size_t size() const { return mCount; }
    Batch& operator[](size_t i) { return mBatches[i]; }
    // Empties the list, keeping the storage for the next frame.
    void clear();
    // Whether a pending batch draws `texture`.
    bool uses(const Texture* texture) const;
    // Drops every batch drawing `texture` (it is going away).
    void forget(const Texture* texture);

private:
    Batch& startBatch(Texture* texture, BlendMode blend);
    static void record(Batch& batch, const SDL_FRect& bounds);
    static bool overlaps(const Batch& batch, const SDL_FRect& bounds);

    std::vector<Batch> mBatches;
    size_t mCount = 0;
};

} // namespace engine
