// Renders an atlas's frames, packs them and writes the sprite-sheet plist and the texture.
#pragma once

#include <string>
#include <vector>

#include "art/FrameRecipe.h"
#include "atlas/AtlasPacker.h"
#include "atlas/VisibleParts.h"
#include "core/OutputTree.h"
#include "engine/textures/TextureKey.h"

namespace assets {

class AtlasWriter {
public:
    // key null: the texture is written plain.
    static void write(const AtlasRecipe& atlas, OutputTree& out, const engine::TextureKey* key);

    // Where a frame's texels are: the whole picture at one place, or (a mostly see-through picture
    // with visible `parts`) only those parts, each at its own place, all turned when the frame is.
    struct Placement {
        PackedRect whole;            // of a frame stored as its parts, only whether they are turned
        std::vector<PartRect> parts; // picture pixels from its top left; empty: stored whole
        std::vector<PackedRect> partsAt;
        bool opaque = false; // full alpha in every pixel: the engine draws it without blending
    };

    // The plist text for frames (in the recipe's order) stored as placed in a width x height atlas.
    static std::string plist(const AtlasRecipe& atlas, int width, int height,
                             const std::vector<Placement>& placements, const std::string& textureFileName);
};

} // namespace assets
