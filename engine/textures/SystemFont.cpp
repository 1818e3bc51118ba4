// SystemFont: the shipped font files by family and a cache of open TTF fonts.
#include "engine/textures/SystemFont.h"

#include "engine/base/Log.h"
#include "engine/platform/Files.h"
#include "engine/platform/TtfLibrary.h"

namespace engine {

namespace {

// The names a Helvetica-metric sans answers to.
constexpr const char* kSansFamilies[] = {"Helvetica", "Arial", "sans-serif"};

} // namespace

SystemFont& SystemFont::instance() {
    static SystemFont font;
    return font;
}

SystemFont::SystemFont() {
    if (!TtfLibrary::available())
        return;
    mReady = TTF_WasInit() > 0 || TTF_Init() == 0;
    if (!mReady) {
        log("SystemFont: TTF_Init failed: %s", TTF_GetError());
    }
}

// Fonts stay open until exit; SDL_ttf itself is left initialised for other users.
SystemFont::~SystemFont() = default;

const char* SystemFont::fileFor(const std::string& family) {
    for (const char* sans : kSansFamilies) {
        if (family == sans)
            return kSansFile;
    }
    if (mLogged.insert("family " + family).second)
        log("SystemFont: no font file for \"%s\"; drawing it with \"%s\"", family.c_str(), kSansFile);
    return kSansFile;
}

std::vector<TTF_Font*> SystemFont::fontsFor(const std::string& family, int pointSize) {
    std::vector<TTF_Font*> fonts;
    for (const char* file : {fileFor(family), kFallbackFile}) {
        if (TTF_Font* font = open(file, pointSize))
            fonts.push_back(font);
    }
    return fonts;
}

TTF_Font* SystemFont::open(const std::string& file, int pointSize) {
    if (!mReady) {
        return nullptr;
    }
    const std::string path = Files::instance().fullPath(file);
    if (path.empty()) {
        if (mLogged.insert("file " + file).second)
            log("SystemFont: the font file \"%s\" is missing from the resources", file.c_str());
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
