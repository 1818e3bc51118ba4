// SpriteFrameCache: sprite frames by name, added from sprite-sheet plists and removed by plist.
#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

namespace engine {

class SpriteFrame;
class Texture;
struct SpriteSheetPlist;

// Main thread only. A plist that cannot be read or parsed adds no frames and logs why; a frame
// whose rectangle does not fit its texture is skipped with a log line.
class SpriteFrameCache {
public:
    static SpriteFrameCache& instance();

    void addSpriteFramesWithFile(const std::string& plist, Texture* texture);
    void addSpriteFramesWithFile(const std::string& plist, const std::string& textureFile);
    // The texture named in the plist's metadata, next to the plist.
    void addSpriteFramesWithFile(const std::string& plist);
    void addSpriteFrame(SpriteFrame* frame, const std::string& name);

    // Null and a log line when no frame has that name.
    SpriteFrame* getSpriteFrameByName(const std::string& name) const;
    bool hasSpriteFrame(const std::string& name) const;

    void removeSpriteFramesFromFile(const std::string& plist);
    void removeSpriteFrameByName(const std::string& name);
    // Drops the frames nobody but the cache holds.
    void removeUnusedSpriteFrames();
    void removeAllSpriteFrames();

    SpriteFrameCache(const SpriteFrameCache&) = delete;
    SpriteFrameCache& operator=(const SpriteFrameCache&) = delete;

private:
    SpriteFrameCache() = default;
    ~SpriteFrameCache();
    void addFrames(const std::string& plist, const SpriteSheetPlist& sheet, Texture* texture);

    std::map<std::string, SpriteFrame*> mFrames;
    std::map<std::string, std::set<std::string>> mNamesByPlist;
};

} // namespace engine
