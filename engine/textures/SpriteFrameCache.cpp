// SpriteFrameCache: plist frames become SpriteFrames on the given atlas texture.
#include "engine/textures/SpriteFrameCache.h"

#include "engine/base/Log.h"
#include "engine/platform/Files.h"
#include "engine/textures/SpriteFrame.h"
#include "engine/textures/SpriteSheetPlist.h"
#include "engine/textures/Texture.h"
#include "engine/textures/TextureCache.h"

namespace engine {

namespace {

// Keeps sprite frames by name, holding one reference for each name a frame is stored under. Adding
// a sheet parses the plist, finds its texture, checks each frame against the texture's size and
// stores the frame under its own name and its aliases. The names are also noted per plist, so that
// a sheet can later be removed as a unit. Frames handed out are borrowed from the cache.
std::optional<SpriteSheetPlist> readPlist(const std::string& plist) {
    auto text = Files::instance().readText(plist);
    if (!text) {
        log("SpriteFrameCache: cannot read \"%s\"", plist.c_str());
        return std::nullopt;
    }
    std::string error;
    auto sheet = SpriteSheetPlist::parse(text->data(), text->size(), &error);
    if (!sheet) {
        log("SpriteFrameCache: cannot parse \"%s\": %s", plist.c_str(), error.c_str());
    }
    return sheet;
}

bool regionFits(float x, float y, float wide, float high, const Texture& texture) {
    // Touching the far edge is allowed: a region at x 96 that is 32 wide fits a texture 128 wide.
    return x >= 0 && y >= 0 && x + wide <= static_cast<float>(texture.getPixelsWide()) &&
           y + high <= static_cast<float>(texture.getPixelsHigh());
}

// A rotated frame occupies height x width pixels of the atlas; one stored as its parts, their regions.
bool fitsTexture(const PlistFrame& frame, const Texture& texture) {
    if (!frame.partOrigins.empty()) {
        for (size_t i = 0; i < frame.parts.size(); ++i) {
            // Origins and parts are matched by index, which relies on the plist reader refusing
            // lists of different lengths.
            const PlistPoint& at = frame.partOrigins[i];
            const PlistRect& part = frame.parts[i];
            // Turned a quarter, a part 30 wide and 10 high covers 10 by 30 texels.
            const float wide = frame.rotated ? part.height : part.width;
            const float high = frame.rotated ? part.width : part.height;
            if (!regionFits(at.x, at.y, wide, high, texture))
                return false;
        }
        return true;
    }
    const float wide = frame.rotated ? frame.height : frame.width;
    const float high = frame.rotated ? frame.width : frame.height;
    return regionFits(frame.x, frame.y, wide, high, texture);
}

std::string folderOf(const std::string& path) {
    const auto slash = path.find_last_of('/');
    // The slash is kept so a file name can be appended directly; a path without one gives an empty
    // folder.
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

} // namespace

SpriteFrameCache& SpriteFrameCache::instance() {
    // Built on first use, and destroyed at program exit.
    static SpriteFrameCache cache;
    return cache;
}

// As the texture cache does at exit: frames whose texture is still uploaded are left alone.
SpriteFrameCache::~SpriteFrameCache() {
    for (auto& [name, frame] : mFrames) {
        if (!frame->getTexture() || !frame->getTexture()->hasDeviceTexture())
            frame->release();
    }
}

void SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist, Texture* texture) {
    if (!texture) {
        log("SpriteFrameCache: no texture for \"%s\"", plist.c_str());
        return;
    }
    if (auto sheet = readPlist(plist)) {
        addFrames(plist, *sheet, texture);
    }
}

void SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist, const std::string& textureFile) {
    // The image is loaded before the plist is read; a null result is logged by the overload that
    // takes a texture.
    addSpriteFramesWithFile(plist, TextureCache::instance().addImage(textureFile));
}

void SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist) {
    auto sheet = readPlist(plist);
    if (!sheet)
        return;
    std::string textureFile = sheet->textureFileName;
    if (textureFile.empty()) {
        const auto dot = plist.find_last_of('.');
        // Without a texture name in the metadata, "ui/hud.plist" uses "ui/hud.png". A name without
        // a dot is kept whole, because substr takes npos as the full length.
        textureFile = plist.substr(0, dot) + ".png";
    } else {
        // The metadata name is relative to the plist: "atlas.png" in "ui/hud.plist" becomes
        // "ui/atlas.png".
        textureFile = folderOf(plist) + textureFile;
    }
    Texture* texture = TextureCache::instance().addImage(textureFile);
    if (!texture) {
        log("SpriteFrameCache: no texture \"%s\" for \"%s\"", textureFile.c_str(), plist.c_str());
        return;
    }
    addFrames(plist, *sheet, texture);
}

void SpriteFrameCache::addFrames(const std::string& plist, const SpriteSheetPlist& sheet, Texture* texture) {
    // Adding the same plist again extends its existing set of names instead of starting a new one.
    auto& names = mNamesByPlist[plist];
    for (const PlistFrame& entry : sheet.frames) {
        if (!fitsTexture(entry, *texture)) {
            log("SpriteFrameCache: frame \"%s\" of \"%s\" lies outside its %dx%d texture", entry.name.c_str(),
                plist.c_str(), texture->getPixelsWide(), texture->getPixelsHigh());
            // One frame that does not fit is left out, and the rest of the sheet is still added.
            continue;
        }
        SpriteFrame* frame = SpriteFrame::create(
            texture, Rect{Vec2{entry.x, entry.y}, Size{entry.width, entry.height}}, entry.rotated,
            Vec2{entry.offsetX, entry.offsetY}, Size{entry.sourceWidth, entry.sourceHeight}, entry.opaque);
        if (!frame)
            continue;
        std::vector<Rect> parts;
        for (const PlistRect& part : entry.parts)
            parts.push_back(Rect{Vec2{part.x, part.y}, Size{part.width, part.height}});
        std::vector<Vec2> origins;
        for (const PlistPoint& origin : entry.partOrigins)
            origins.push_back(Vec2{origin.x, origin.y});
        // Parts are set once, on the object that the name and all its aliases share.
        frame->setParts(std::move(parts), std::move(origins));
        addSpriteFrame(frame, entry.name);
        names.insert(entry.name);
        for (const std::string& alias : entry.aliases) {
            addSpriteFrame(frame, alias);
            names.insert(alias);
        }
    }
}

void SpriteFrameCache::addSpriteFrame(SpriteFrame* frame, const std::string& name) {
    if (!frame)
        return;
    // Retained before the old entry is released, so that storing the same frame again under its
    // name cannot destroy it in between.
    frame->retain();
    auto found = mFrames.find(name);
    if (found != mFrames.end()) {
        found->second->release();
        found->second = frame;
    } else {
        mFrames.emplace(name, frame);
    }
}

SpriteFrame* SpriteFrameCache::getSpriteFrameByName(const std::string& name) const {
    auto found = mFrames.find(name);
    if (found == mFrames.end()) {
        log("SpriteFrameCache: no sprite frame named \"%s\"", name.c_str());
        return nullptr;
    }
    // No reference is added for the caller, who must retain the frame to keep it beyond its
    // removal from the cache.
    return found->second;
}

bool SpriteFrameCache::hasSpriteFrame(const std::string& name) const {
    return mFrames.count(name) != 0;
}

void SpriteFrameCache::removeSpriteFrameByName(const std::string& name) {
    auto found = mFrames.find(name);
    // An unknown name is ignored without a log line; removal by plist relies on this for names
    // that have already gone.
    if (found == mFrames.end())
        return;
    found->second->release();
    mFrames.erase(found);
}

void SpriteFrameCache::removeSpriteFramesFromFile(const std::string& plist) {
    auto found = mNamesByPlist.find(plist);
    if (found == mNamesByPlist.end())
        return;
    // The loop may walk this set directly because removing a frame by name leaves mNamesByPlist
    // untouched.
    for (const std::string& name : found->second)
        removeSpriteFrameByName(name);
    mNamesByPlist.erase(found);
}

void SpriteFrameCache::removeUnusedSpriteFrames() {
    // A frame with aliases is held once per name.
    std::map<SpriteFrame*, int> heldByCache;
    // A frame with two aliases counts 3 here. A reference count of 3 then means nobody else holds
    // it, and 4 means someone does.
    for (const auto& [name, frame] : mFrames)
        ++heldByCache[frame];
    // Names are collected first because removing erases from mFrames, which would invalidate the
    // iterator, and lowers the reference count. After one of three names had gone, 2 would no
    // longer equal 3 and the other two would stay.
    std::vector<std::string> unused;
    for (const auto& [name, frame] : mFrames) {
        if (frame->getReferenceCount() == heldByCache[frame])
            unused.push_back(name);
    }
    for (const std::string& name : unused)
        removeSpriteFrameByName(name);
}

void SpriteFrameCache::removeAllSpriteFrames() {
    // A frame stored under several names is released once for each, matching the retains in
    // addSpriteFrame.
    for (auto& [name, frame] : mFrames)
        frame->release();
    mFrames.clear();
    mNamesByPlist.clear();
}

} // namespace engine
