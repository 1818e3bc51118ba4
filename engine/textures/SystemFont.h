// SystemFont: installed fonts by family name (fontconfig), opened with SDL2_ttf, with a CJK fallback.
#pragma once

#include <SDL_ttf.h>

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace engine {

// Main thread only. A family such as "Helvetica" resolves to the installed font fontconfig picks
// for it (the metric-compatible sans); characters that font lacks are drawn with the fallback.
class SystemFont {
public:
    static SystemFont& instance();

    // The file fontconfig matches for a pattern ("Helvetica", "sans-serif:lang=zh-cn"), or "".
    static std::string resolvePath(const std::string& pattern);

    // The primary font for the family, then the fallback; null entries are left out.
    std::vector<TTF_Font*> fontsFor(const std::string& family, int pointSize);

    SystemFont(const SystemFont&) = delete;
    SystemFont& operator=(const SystemFont&) = delete;

private:
    SystemFont();
    ~SystemFont();
    TTF_Font* open(const std::string& path, int pointSize);

    struct FontDeleter {
        void operator()(TTF_Font* font) const { TTF_CloseFont(font); }
    };
    bool mReady = false;
    std::map<std::string, std::string> mPathByFamily;
    std::string mFallbackPath;
    std::map<std::pair<std::string, int>, std::unique_ptr<TTF_Font, FontDeleter>> mOpen;
};

} // namespace engine
