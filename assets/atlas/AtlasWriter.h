// Renders an atlas's frames, packs them and writes the sprite-sheet plist and the texture.
#pragma once

#include <string>
#include <vector>

#include "art/FrameRecipe.h"
#include "atlas/VisibleParts.h"
#include "core/OutputTree.h"
#include "engine/textures/TextureKey.h"

namespace assets {

class AtlasWriter {
public:
    // key null: the texture is written plain.
    static void write(const AtlasRecipe& atlas, OutputTree& out, const engine::TextureKey* key);

    // The plist text for frames placed at the given rectangles; `opaque` marks, per frame, those
    // with full alpha in every pixel (the engine draws them at full opacity without blending);
    // `parts`, per frame, the visible parts of a mostly see-through picture (empty: drawn whole).
    static std::string plist(const AtlasRecipe& atlas, const struct PackResult& packing,
                             const std::vector<bool>& opaque, const std::vector<std::vector<PartRect>>& parts,
                             const std::string& textureFileName);
};

} // namespace assets
