// SystemFont: the fonts shipped with the resources, by the family names they stand in for, opened
// with SDL2_ttf, with a CJK fallback.
#pragma once

#include <SDL_ttf.h>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace engine {

// Main thread only. Every target draws text from the same files under the resource root, so text
// looks the same everywhere: "Helvetica" (and the generic sans names) is a Helvetica-metric sans,
// and characters it lacks come from the CJK fallback. A file missing from the resources is logged
// once and left out.
class SystemFont {
public:
    static constexpr const char* kSansFile = "fonts/LiberationSans-Regular.ttf";
    static constexpr const char* kFallbackFile = "fonts/WenQuanYiMicroHei.ttf";

    static SystemFont& instance();

    // The resource file that draws `family`; a family without a file of its own is drawn with the
    // sans (logged once per family).
    const char* fileFor(const std::string& family);

    // The family's font, then the fallback; fonts that cannot be opened are left out.
    std::vector<TTF_Font*> fontsFor(const std::string& family, int pointSize);

    SystemFont(const SystemFont&) = delete;
    SystemFont& operator=(const SystemFont&) = delete;

private:
    SystemFont();
    ~SystemFont();
    TTF_Font* open(const std::string& file, int pointSize);

    struct FontDeleter {
        void operator()(TTF_Font* font) const { TTF_CloseFont(font); }
    };
    bool mReady = false;
    std::set<std::string> mLogged;
    // By full path, so a changed resource root opens its own files.
    std::map<std::pair<std::string, int>, std::unique_ptr<TTF_Font, FontDeleter>> mOpen;
};

} // namespace engine
