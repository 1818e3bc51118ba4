// Atlas composition (with rotated frames and extruded edges) and the format-2 plist.
#include "atlas/AtlasWriter.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <sstream>
#include <stdexcept>

#include "atlas/AtlasPacker.h"
#include "atlas/VisibleParts.h"
#include "engine/textures/TextureContainer.h"

namespace assets {

namespace {

// An RGBA picture of four bytes per pixel, row by row from the top. It starts as all zeros, so
// room that no slot covers stays fully transparent.
class Canvas {
public:
    Canvas(int w, int h) : mWidth(w), mHeight(h), mPixels(size_t(w) * h * 4, 0) {}
    // Coordinates are not checked. Callers rely on the packer having kept the padding around each
    // region inside the canvas.
    uint8_t* at(int x, int y) { return &mPixels[(size_t(y) * mWidth + x) * 4]; }
    const std::vector<uint8_t>& pixels() const { return mPixels; }
    int width() const { return mWidth; }
    int height() const { return mHeight; }

    // Copies a w x h frame to (x, y), turned clockwise when rotated, then repeats the region's
    // edge pixels into the padding around it.
    void place(const std::vector<uint8_t>& rgba, int w, int h, const PackedRect& r) {
        int rw = r.rotated ? h : w, rh = r.rotated ? w : h;
        for (int sy = 0; sy < h; ++sy) {
            for (int sx = 0; sx < w; ++sx) {
                // A clockwise turn makes the source's bottom row the left column. In a frame 2
                // wide and 4 high, pixel (0,0) lands at (3,0) and pixel (0,3) at (0,0).
                int dx = r.rotated ? h - 1 - sy : sx;
                int dy = r.rotated ? sx : sy;
                std::memcpy(at(r.x + dx, r.y + dy), &rgba[(size_t(sy) * w + sx) * 4], 4);
            }
        }
        extrude(r.x, r.y, rw, rh);
    }

    // Copies one part of a w x h picture to the region at r, turned clockwise when r is. The
    // padding around it holds the picture's own neighbouring pixels (its edge repeated past its
    // border), so filtering at the part's edges reads what it would read in the whole picture.
    void placePart(const std::vector<uint8_t>& rgba, int w, int h, const PartRect& part,
                   const PackedRect& r) {
        const int pad = AtlasPacker::kPadding;
        // The loops run in the picture's own directions and include the padding, so the border is
        // turned together with the part.
        for (int dy = -pad; dy < part.height + pad; ++dy) {
            // Clamping matters only at the picture's border. A part starting at row 10 takes its
            // padding from rows 8 and 9, while one starting at row 0 repeats row 0.
            const int sy = std::clamp(part.y + dy, 0, h - 1);
            for (int dx = -pad; dx < part.width + pad; ++dx) {
                const int sx = std::clamp(part.x + dx, 0, w - 1);
                // With a padding of 2, dy from -2 to height + 1 maps to columns from r.x + height
                // + 1 down to r.x - 2, so the turned border fills exactly the slot's padding.
                const int tx = r.rotated ? r.x + part.height - 1 - dy : r.x + dx;
                const int ty = r.rotated ? r.y + dx : r.y + dy;
                std::memcpy(at(tx, ty), &rgba[(size_t(sy) * w + sx) * 4], 4);
            }
        }
    }

private:
    void extrude(int x, int y, int w, int h) {
        const int pad = AtlasPacker::kPadding;
        // The sides come first: the rows copied above and below afterwards include the side
        // padding, and that is what fills the four corners.
        for (int row = y; row < y + h; ++row) {
            for (int i = 1; i <= pad; ++i) {
                std::memcpy(at(x - i, row), at(x, row), 4);
                std::memcpy(at(x + w - 1 + i, row), at(x + w - 1, row), 4);
            }
        }
        for (int i = 1; i <= pad; ++i) {
            // The copied row starts in the left padding and is w + 2 * pad pixels long.
            std::memcpy(at(x - pad, y - i), at(x - pad, y), size_t(w + 2 * pad) * 4);
            std::memcpy(at(x - pad, y + h - 1 + i), at(x - pad, y + h - 1), size_t(w + 2 * pad) * 4);
        }
    }

    int mWidth, mHeight;
    std::vector<uint8_t> mPixels;
};

// Looks at every fourth byte, the alpha. A single pixel below 255 makes the whole frame not
// opaque.
bool allAlphaFull(const std::vector<uint8_t>& rgba) {
    for (size_t i = 3; i < rgba.size(); i += 4) {
        if (rgba[i] != 0xff)
            return false;
    }
    return true;
}

// Builds the plist's nested form: rect(2, 2, 10, 40) gives {{2,2},{10,40}}.
std::string rect(int x, int y, int w, int h) {
    std::ostringstream s;
    s << "{{" << x << ',' << y << "},{" << w << ',' << h << "}}";
    return s.str();
}

// The parts must hold every visible pixel: what they leave out is not stored at all.
void requireVisibleInParts(const std::string& name, const std::vector<uint8_t>& rgba, int w, int h,
                           const std::vector<PartRect>& parts) {
    // One flag per pixel, so parts may overlap without harm. Each part must lie within the
    // picture, as the fill does not check bounds.
    std::vector<bool> covered(size_t(w) * h, false);
    for (const PartRect& p : parts) {
        for (int y = p.y; y < p.y + p.height; ++y)
            std::fill_n(covered.begin() + long(y) * w + p.x, p.width, true);
    }
    for (size_t i = 0; i < covered.size(); ++i) {
        // Any alpha above zero counts as visible, however faint.
        if (!covered[i] && rgba[i * 4 + 3] != 0)
            throw std::runtime_error(name + ": a visible pixel lies outside its parts");
    }
}

} // namespace

// Placements must run parallel to the atlas's frames, with positions already filled in from the
// packing. Frame sizes are written unturned even for turned frames; the rotated flag tells the
// reader to swap them.
std::string AtlasWriter::plist(const AtlasRecipe& atlas, int width, int height,
                               const std::vector<Placement>& placements, const std::string& textureFileName) {
    std::ostringstream s;
    s << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
         "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
         "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
         "<plist version=\"1.0\">\n<dict>\n    <key>frames</key>\n    <dict>\n";
    for (size_t i = 0; i < atlas.frames.size(); ++i) {
        const FrameRecipe& f = atlas.frames[i];
        const Placement& at = placements[i];
        // A frame stored as its parts has no place of its own: its rectangle gives only its size.
        const bool apart = !at.parts.empty();
        // The turn is kept although the position is zeroed, because the parts are stored turned
        // the same way.
        const PackedRect r = apart ? PackedRect{0, 0, at.whole.rotated} : at.whole;
        s << "        <key>" << f.name << "</key>\n        <dict>\n"
          << "            <key>frame</key>\n            <string>" << rect(r.x, r.y, f.width(), f.height())
          << "</string>\n"
          << "            <key>offset</key>\n            <string>{0,0}</string>\n"
          << "            <key>rotated</key>\n            " << (r.rotated ? "<true/>" : "<false/>") << "\n"
          << "            <key>sourceColorRect</key>\n            <string>"
          << rect(0, 0, f.width(), f.height()) << "</string>\n"
          << "            <key>sourceSize</key>\n            <string>{" << f.width() << ',' << f.height()
          << "}</string>\n";
        // The key is left out for frames that are not opaque instead of being written as false.
        if (at.opaque)
            s << "            <key>opaque</key>\n            <true/>\n";
        if (apart) {
            s << "            <key>parts</key>\n            <array>\n";
            // Parts are rectangles in the unturned picture, and partOrigins are their places in
            // the atlas. The two arrays are matched by index, so their order must stay the same.
            for (const PartRect& p : at.parts)
                s << "                <string>" << rect(p.x, p.y, p.width, p.height) << "</string>\n";
            s << "            </array>\n            <key>partOrigins</key>\n            <array>\n";
            for (const PackedRect& p : at.partsAt)
                s << "                <string>{" << p.x << ',' << p.y << "}</string>\n";
            s << "            </array>\n";
        }
        s << "        </dict>\n";
    }
    s << "    </dict>\n    <key>metadata</key>\n    <dict>\n"
      << "        <key>format</key>\n        <integer>2</integer>\n"
      << "        <key>realTextureFileName</key>\n        <string>" << textureFileName << "</string>\n"
      << "        <key>size</key>\n        <string>{" << width << ',' << height << "}</string>\n"
      << "        <key>textureFileName</key>\n        <string>" << textureFileName << "</string>\n"
      << "    </dict>\n</dict>\n</plist>\n";
    return s.str();
}

// Works in two passes, since no pixel can be placed before every size is known: the first renders
// the frames and collects the items, the second copies the pixels to the packed positions. A
// failed visibility check or packing throws before either file is written.
void AtlasWriter::write(const AtlasRecipe& atlas, OutputTree& out, const engine::TextureKey* key) {
    std::vector<std::vector<uint8_t>> pictures;
    std::vector<Placement> placements;
    std::vector<PackItem> items; // whole frames, or each part of one stored as its parts
    for (const FrameRecipe& f : atlas.frames) {
        pictures.push_back(f.render().toRgba());
        Placement at;
        at.opaque = allAlphaFull(pictures.back());
        at.parts = VisibleParts::of(pictures.back(), f.width(), f.height());
        // No parts means the frame is stored whole and takes one item; otherwise each part takes
        // an item of its own.
        if (at.parts.empty())
            items.push_back({f.width(), f.height(), PackItem::Turn::ByShape});
        else
            requireVisibleInParts(f.name, pictures.back(), f.width(), f.height(), at.parts);
        // Parts turn with their picture, so they draw as it would (the same texel lookups).
        at.whole.rotated = AtlasPacker::turnsByShape(f.width(), f.height());
        // A part's own shape must not decide its turn. A 100 x 20 part of a 100 x 200 picture is
        // wide, yet it turns because the picture does.
        const auto partTurn = at.whole.rotated ? PackItem::Turn::Always : PackItem::Turn::Never;
        for (const PartRect& p : at.parts)
            items.push_back({p.width, p.height, partTurn});
        placements.push_back(std::move(at));
    }
    const PackResult packing = AtlasPacker::pack(items);
    Canvas canvas(packing.width, packing.height);
    // Walks the packed rectangles in the order the items were pushed above. Both loops must visit
    // frames and parts alike, or pictures land in each other's slots.
    size_t slot = 0;
    for (size_t i = 0; i < atlas.frames.size(); ++i) {
        const FrameRecipe& f = atlas.frames[i];
        Placement& at = placements[i];
        if (at.parts.empty()) {
            // Replaces the turn set in the first pass with the packer's, which follows the same
            // shape rule.
            at.whole = packing.rects[slot++];
            canvas.place(pictures[i], f.width(), f.height(), at.whole);
        }
        for (const PartRect& p : at.parts) {
            // Filled in the order of at.parts, which the plist relies on to pair them.
            at.partsAt.push_back(packing.rects[slot++]);
            canvas.placePart(pictures[i], f.width(), f.height(), p, at.partsAt.back());
        }
    }
    // The plist names the texture without its folder, as both files are written side by side: a
    // path ending in ui gives ui.pvr.ccz.
    std::string textureName = std::filesystem::path(atlas.path).filename().string() + ".pvr.ccz";
    out.write(atlas.path + ".plist", plist(atlas, packing.width, packing.height, placements, textureName));
    out.write(atlas.path + ".pvr.ccz",
              engine::TextureContainer::encode(canvas.pixels().data(), canvas.width(), canvas.height(), key));
}

} // namespace assets
