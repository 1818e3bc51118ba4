// SystemFont: fontconfig matching and a cache of open TTF fonts.
#include "engine/textures/SystemFont.h"

#include <fontconfig/fontconfig.h>

#include "engine/base/Log.h"

namespace engine {

namespace {

constexpr const char* kFallbackPattern = "sans-serif:lang=zh-cn";

struct PatternDeleter {
    void operator()(FcPattern* pattern) const { FcPatternDestroy(pattern); }
};
using PatternPtr = std::unique_ptr<FcPattern, PatternDeleter>;

} // namespace

SystemFont& SystemFont::instance() {
    static SystemFont font;
    return font;
}

SystemFont::SystemFont() {
    mReady = TTF_WasInit() > 0 || TTF_Init() == 0;
    if (!mReady) {
        log("SystemFont: TTF_Init failed: %s", TTF_GetError());
    }
    mFallbackPath = resolvePath(kFallbackPattern);
}

// Fonts stay open until exit; SDL_ttf itself is left initialised for other users.
SystemFont::~SystemFont() = default;

std::string SystemFont::resolvePath(const std::string& pattern) {
    FcConfig* config = FcConfigGetCurrent();
    PatternPtr wanted(FcNameParse(reinterpret_cast<const FcChar8*>(pattern.c_str())));
    if (!config || !wanted) {
        return "";
    }
    FcConfigSubstitute(config, wanted.get(), FcMatchPattern);
    FcDefaultSubstitute(wanted.get());
    FcResult result = FcResultNoMatch;
    PatternPtr match(FcFontMatch(config, wanted.get(), &result));
    FcChar8* file = nullptr;
    if (!match || FcPatternGetString(match.get(), FC_FILE, 0, &file) != FcResultMatch || !file) {
        return "";
    }
    return reinterpret_cast<const char*>(file);
}

std::vector<TTF_Font*> SystemFont::fontsFor(const std::string& family, int pointSize) {
    auto known = mPathByFamily.find(family);
    if (known == mPathByFamily.end()) {
        std::string path = resolvePath(family);
        if (path.empty()) {
            log("SystemFont: no installed font matches \"%s\"", family.c_str());
        }
        known = mPathByFamily.emplace(family, std::move(path)).first;
    }
    std::vector<TTF_Font*> fonts;
    for (const std::string* path : {&known->second, &mFallbackPath}) {
        if (path->empty() || (path == &mFallbackPath && *path == known->second))
            continue;
        if (TTF_Font* font = open(*path, pointSize))
            fonts.push_back(font);
    }
    return fonts;
}

TTF_Font* SystemFont::open(const std::string& path, int pointSize) {
    if (!mReady) {
        return nullptr;
    }
    auto key = std::make_pair(path, pointSize);
    auto found = mOpen.find(key);
    if (found != mOpen.end()) {
        return found->second.get();
    }
    TTF_Font* font = TTF_OpenFont(path.c_str(), pointSize);
    if (!font) {
        log("SystemFont: cannot open \"%s\": %s", path.c_str(), TTF_GetError());
    }
    // A failed open is remembered too, so it is logged once.
    mOpen.emplace(key, font);
    return font;
}

} // namespace engine
