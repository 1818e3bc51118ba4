// Atlas composition (with rotated frames and extruded edges) and the format-2 plist.
#include "atlas/AtlasWriter.h"

#include <cstring>
#include <filesystem>
#include <sstream>

#include "atlas/AtlasPacker.h"
#include "atlas/VisibleParts.h"
#include "engine/textures/TextureContainer.h"

namespace assets {

namespace {

class Canvas {
public:
    Canvas(int w, int h) : mWidth(w), mHeight(h), mPixels(size_t(w) * h * 4, 0) {}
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
                int dx = r.rotated ? h - 1 - sy : sx;
                int dy = r.rotated ? sx : sy;
                std::memcpy(at(r.x + dx, r.y + dy), &rgba[(size_t(sy) * w + sx) * 4], 4);
            }
        }
        extrude(r.x, r.y, rw, rh);
    }

private:
    void extrude(int x, int y, int w, int h) {
        const int pad = AtlasPacker::kPadding;
        for (int row = y; row < y + h; ++row) {
            for (int i = 1; i <= pad; ++i) {
                std::memcpy(at(x - i, row), at(x, row), 4);
                std::memcpy(at(x + w - 1 + i, row), at(x + w - 1, row), 4);
            }
        }
        for (int i = 1; i <= pad; ++i) {
            std::memcpy(at(x - pad, y - i), at(x - pad, y), size_t(w + 2 * pad) * 4);
            std::memcpy(at(x - pad, y + h - 1 + i), at(x - pad, y + h - 1), size_t(w + 2 * pad) * 4);
        }
    }

    int mWidth, mHeight;
    std::vector<uint8_t> mPixels;
};

bool allAlphaFull(const std::vector<uint8_t>& rgba) {
    for (size_t i = 3; i < rgba.size(); i += 4) {
        if (rgba[i] != 0xff)
            return false;
    }
    return true;
}

std::string rect(int x, int y, int w, int h) {
    std::ostringstream s;
    s << "{{" << x << ',' << y << "},{" << w << ',' << h << "}}";
    return s.str();
}

} // namespace

std::string AtlasWriter::plist(const AtlasRecipe& atlas, const PackResult& packing,
                               const std::vector<bool>& opaque,
                               const std::vector<std::vector<PartRect>>& parts,
                               const std::string& textureFileName) {
    std::ostringstream s;
    s << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
         "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
         "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
         "<plist version=\"1.0\">\n<dict>\n    <key>frames</key>\n    <dict>\n";
    for (size_t i = 0; i < atlas.frames.size(); ++i) {
        const FrameRecipe& f = atlas.frames[i];
        const PackedRect& r = packing.rects[i];
        s << "        <key>" << f.name << "</key>\n        <dict>\n"
          << "            <key>frame</key>\n            <string>" << rect(r.x, r.y, f.width(), f.height())
          << "</string>\n"
          << "            <key>offset</key>\n            <string>{0,0}</string>\n"
          << "            <key>rotated</key>\n            " << (r.rotated ? "<true/>" : "<false/>") << "\n"
          << "            <key>sourceColorRect</key>\n            <string>"
          << rect(0, 0, f.width(), f.height()) << "</string>\n"
          << "            <key>sourceSize</key>\n            <string>{" << f.width() << ',' << f.height()
          << "}</string>\n";
        if (opaque[i])
            s << "            <key>opaque</key>\n            <true/>\n";
        if (!parts[i].empty()) {
            s << "            <key>parts</key>\n            <array>\n";
            for (const PartRect& p : parts[i])
                s << "                <string>" << rect(p.x, p.y, p.width, p.height) << "</string>\n";
            s << "            </array>\n";
        }
        s << "        </dict>\n";
    }
    s << "    </dict>\n    <key>metadata</key>\n    <dict>\n"
      << "        <key>format</key>\n        <integer>2</integer>\n"
      << "        <key>realTextureFileName</key>\n        <string>" << textureFileName << "</string>\n"
      << "        <key>size</key>\n        <string>{" << packing.width << ',' << packing.height
      << "}</string>\n"
      << "        <key>textureFileName</key>\n        <string>" << textureFileName << "</string>\n"
      << "    </dict>\n</dict>\n</plist>\n";
    return s.str();
}

void AtlasWriter::write(const AtlasRecipe& atlas, OutputTree& out, const engine::TextureKey* key) {
    std::vector<std::pair<int, int>> sizes;
    for (const auto& f : atlas.frames)
        sizes.emplace_back(f.width(), f.height());
    PackResult packing = AtlasPacker::pack(sizes);
    Canvas canvas(packing.width, packing.height);
    std::vector<bool> opaque;
    std::vector<std::vector<PartRect>> parts;
    for (size_t i = 0; i < atlas.frames.size(); ++i) {
        const FrameRecipe& f = atlas.frames[i];
        const std::vector<uint8_t> rgba = f.render().toRgba();
        opaque.push_back(allAlphaFull(rgba));
        parts.push_back(VisibleParts::of(rgba, f.width(), f.height()));
        canvas.place(rgba, f.width(), f.height(), packing.rects[i]);
    }
    std::string textureName = std::filesystem::path(atlas.path).filename().string() + ".pvr.ccz";
    out.write(atlas.path + ".plist", plist(atlas, packing, opaque, parts, textureName));
    out.write(atlas.path + ".pvr.ccz",
              engine::TextureContainer::encode(canvas.pixels().data(), canvas.width(), canvas.height(), key));
}

} // namespace assets
