// TextLabel: lays text out in lines, renders each run with the font that has its glyphs.
#include "engine/scene/TextLabel.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

#include "engine/base/Log.h"
#include "engine/scene/TexturedQuad.h"
#include "engine/textures/SystemFont.h"
#include "engine/textures/Texture.h"

namespace engine {

namespace {

// Turns a string into one white texture whose alpha holds the glyphs, and draws it aligned inside
// the content box. The initialiser and the setters store their value and call render(), which
// decodes the text, picks a font for each character, wraps the glyphs into lines and renders
// stretches of one font through SDL_ttf into a shared pixel buffer. The texture, the text size and
// the content size are replaced together there, and draw() only places the result. Horizontal
// alignment acts twice: between lines in render() and for the whole block in draw().
struct SurfaceDeleter {
    void operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

struct Glyph {
    uint32_t codepoint;
    size_t font; // index into the font list
    int advance;
};
using Line = std::vector<Glyph>;

// Decodes UTF-8; a malformed sequence becomes U+FFFD and decoding goes on after its first byte.
std::vector<uint32_t> decodeUtf8(const std::string& text) {
    std::vector<uint32_t> out;
    const auto* s = reinterpret_cast<const unsigned char*>(text.data());
    const size_t n = text.size();
    for (size_t i = 0; i < n;) {
        const unsigned char lead = s[i];
        const int length = lead < 0x80           ? 1
                           : (lead >> 5) == 0x6  ? 2
                           : (lead >> 4) == 0xE  ? 3
                           : (lead >> 3) == 0x1E ? 4
                                                 : 0;
        // The length is checked before any continuation byte is read, so a sequence cut off at the
        // end of the text becomes U+FFFD.
        bool valid = length > 0 && i + static_cast<size_t>(length) <= n;
        uint32_t cp = length == 1   ? lead
                      : length == 2 ? lead & 0x1F
                      : length == 3 ? lead & 0x0F
                                    : lead & 0x07;
        for (int k = 1; valid && k < length; ++k) {
            valid = (s[i + static_cast<size_t>(k)] & 0xC0) == 0x80;
            // For E4 BD A0 the value starts as 4, grows to 0x13D and ends as 0x4F60.
            cp = (cp << 6) | (s[i + static_cast<size_t>(k)] & 0x3F);
        }
        out.push_back(valid ? cp : 0xFFFD);
        // C3 41 yields U+FFFD and then 'A', because the 41 is decoded afresh.
        i += valid ? static_cast<size_t>(length) : 1;
    }
    return out;
}

// Rebuilds the bytes that the run renderer needs: U+00E9 splits into C3, which carries the upper
// bits 3, and A9, which carries the low six bits 0x29.
void appendUtf8(std::string& out, uint32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// The first font that has the character; with none, the first font's missing-glyph box.
Glyph shapeGlyph(uint32_t cp, const std::vector<TTF_Font*>& fonts, const std::string& text) {
    // fonts.size() stands for "not found". The order of the list is the priority, and the list
    // must not be empty because the fallback uses index 0; render() checks that first.
    size_t chosen = fonts.size();
    for (size_t i = 0; i < fonts.size() && chosen == fonts.size(); ++i) {
        if (TTF_GlyphIsProvided32(fonts[i], cp))
            chosen = i;
    }
    if (chosen == fonts.size()) {
        log("TextLabel: no font has U+%04X, in \"%s\"", static_cast<unsigned>(cp), text.c_str());
        chosen = 0;
    }
    int advance = 0;
    if (TTF_GlyphMetrics32(fonts[chosen], cp, nullptr, nullptr, nullptr, nullptr, &advance) != 0)
        advance = 0;
    return {cp, chosen, advance};
}

int lineWidth(const Line& line) {
    int width = 0;
    for (const Glyph& g : line)
        width += g.advance;
    return width;
}

// Breaks one paragraph into lines no wider than `maxWidth` (0: no limit), between words where it can.
void wrapParagraph(const Line& paragraph, int maxWidth, std::vector<Line>& lines) {
    if (maxWidth <= 0) {
        // An empty paragraph still yields one line, here and at the end of the function, so
        // "a\n\nb" takes three lines.
        lines.push_back(paragraph);
        return;
    }
    Line current;
    int width = 0;
    size_t i = 0;
    while (i < paragraph.size()) {
        // A word is a run of non-spaces, or one CJK-style character (anything above U+2E80).
        size_t end = i + 1;
        if (paragraph[i].codepoint != ' ' && paragraph[i].codepoint < 0x2E80) {
            while (end < paragraph.size() && paragraph[end].codepoint != ' ' &&
                   paragraph[end].codepoint < 0x2E80)
                ++end;
        }
        const Line word(paragraph.begin() + static_cast<long>(i), paragraph.begin() + static_cast<long>(end));
        const int wordWidth = lineWidth(word);
        // With advances of 10 and a limit of 50, "ab cde f" stands at 30 after the first space;
        // "cde" would make 60, so "ab" is stored without its space and "cde f" fills the second
        // line exactly. When the current line is empty, nothing is stored and the glyph loop below
        // splits the word instead.
        if (width + wordWidth > maxWidth && !current.empty()) {
            while (!current.empty() && current.back().codepoint == ' ')
                current.pop_back();
            lines.push_back(current);
            current.clear();
            width = 0;
            // The space that caused the break is dropped, so it does not indent the next line.
            if (word.size() == 1 && word[0].codepoint == ' ') {
                i = end;
                continue;
            }
        }
        for (const Glyph& g : word) {
            // Splits a word too wide for a line: seven glyphs of 10 at a limit of 30 give lines of
            // 3, 3 and 1. A single glyph wider than the limit still gets a line, so a line can
            // exceed maxWidth.
            if (width + g.advance > maxWidth && !current.empty()) {
                lines.push_back(current);
                current.clear();
                width = 0;
            }
            current.push_back(g);
            width += g.advance;
        }
        i = end;
    }
    lines.push_back(current);
}

// Draws `surface` (white glyphs with alpha) into the RGBA buffer, keeping the larger alpha.
void blitAlpha(const SDL_Surface* surface, std::vector<uint8_t>& rgba, int bufferW, int bufferH, int atX,
               int atY) {
    // RGBA32 fixes the bytes in memory as R, G, B, A on either byte order, so alpha is at offset
    // 3.
    SurfacePtr converted(
        SDL_ConvertSurfaceFormat(const_cast<SDL_Surface*>(surface), SDL_PIXELFORMAT_RGBA32, 0));
    if (!converted)
        return;
    for (int y = 0; y < converted->h; ++y) {
        const int ty = atY + y;
        // Glyphs can reach outside the box measured from their advances; those pixels are cut off.
        if (ty < 0 || ty >= bufferH)
            continue;
        const auto* row =
            static_cast<const uint8_t*>(converted->pixels) + static_cast<size_t>(converted->pitch) * y;
        for (int x = 0; x < converted->w; ++x) {
            const int tx = atX + x;
            if (tx < 0 || tx >= bufferW)
                continue;
            uint8_t& alpha = rgba[(static_cast<size_t>(ty) * bufferW + tx) * 4 + 3];
            // Neighbouring runs may overlap, and a plain copy would let the transparent edge of
            // one erase the other. Colour is left alone, as render() has already filled it with
            // white.
            alpha = std::max(alpha, row[x * 4 + 3]);
        }
    }
}

} // namespace

TextLabel* TextLabel::create(const std::string& text, const std::string& fontName, float fontSize,
                             const Size& dimensions, TextHAlignment hAlignment, TextVAlignment vAlignment) {
    auto* label = new TextLabel();
    if (label->initWithText(text, fontName, fontSize, dimensions, hAlignment, vAlignment)) {
        label->autorelease();
        return label;
    }
    delete label;
    return nullptr;
}

TextLabel::~TextLabel() {
    if (mTexture)
        mTexture->release();
}

bool TextLabel::initWithText(const std::string& text, const std::string& fontName, float fontSize,
                             const Size& dimensions, TextHAlignment hAlignment, TextVAlignment vAlignment) {
    if (!Node::init())
        return false;
    setAnchorPoint(Vec2(0.5f, 0.5f));
    mText = text;
    mFontName = fontName;
    mFontSize = fontSize;
    mDimensions = dimensions;
    mHAlignment = hAlignment;
    mVAlignment = vAlignment;
    // A missing font or a failed texture does not fail the initialisation: the label then exists
    // without a texture and draw() skips it.
    render();
    return true;
}

void TextLabel::setString(const std::string& text) {
    if (text == mText)
        return;
    mText = text;
    render();
}

void TextLabel::setDimensions(const Size& dimensions) {
    mDimensions = dimensions;
    render();
}

void TextLabel::setHorizontalAlignment(TextHAlignment alignment) {
    mHAlignment = alignment;
    render();
}

void TextLabel::setVerticalAlignment(TextVAlignment alignment) {
    mVAlignment = alignment;
    render();
}

void TextLabel::render() {
    // Cleared first, so that empty text or a missing font leaves no old texture or size behind.
    if (mTexture) {
        mTexture->release();
        mTexture = nullptr;
    }
    mTextSize = Size::ZERO;
    const int pointSize = std::max(1, static_cast<int>(std::lround(mFontSize)));
    const std::vector<TTF_Font*> fonts = SystemFont::instance().fontsFor(mFontName, pointSize);
    if (fonts.empty()) {
        log("TextLabel: no font to draw \"%s\"", mText.c_str());
    }
    std::vector<Line> lines;
    int ascent = 0;
    int lineSkip = 0;
    if (!fonts.empty() && !mText.empty()) {
        for (TTF_Font* font : fonts) {
            // The layout adds up single advances, so kerning must be off or a rendered run could
            // differ in width from runWidth.
            TTF_SetFontKerning(font, 0);
            // Taking the maximum over the whole font list, used or not, gives all lines the same
            // height and baseline position.
            ascent = std::max(ascent, TTF_FontAscent(font));
            lineSkip = std::max(lineSkip, TTF_FontLineSkip(font));
        }
        Line paragraph;
        for (uint32_t cp : decodeUtf8(mText)) {
            if (cp == '\n') {
                wrapParagraph(paragraph, static_cast<int>(mDimensions.width), lines);
                paragraph.clear();
            } else {
                paragraph.push_back(shapeGlyph(cp, fonts, mText));
            }
        }
        wrapParagraph(paragraph, static_cast<int>(mDimensions.width), lines);
    }
    int width = 0;
    for (const Line& line : lines)
        width = std::max(width, lineWidth(line));
    const int height = lineSkip * static_cast<int>(lines.size());
    if (width > 0 && height > 0) {
        // Colour is white even where alpha is 0, so only alpha carries the shapes and smoothing
        // between pixels brings in no dark edge.
        std::vector<uint8_t> rgba(static_cast<size_t>(width) * height * 4, 255);
        for (size_t i = 3; i < rgba.size(); i += 4)
            rgba[i] = 0;
        for (size_t row = 0; row < lines.size(); ++row) {
            const Line& line = lines[row];
            const int free = width - lineWidth(line);
            int penX = mHAlignment == TextHAlignment::Left    ? 0
                       : mHAlignment == TextHAlignment::Right ? free
                                                              : free / 2;
            for (size_t start = 0; start < line.size();) {
                size_t end = start;
                std::string run;
                int runWidth = 0;
                while (end < line.size() && line[end].font == line[start].font) {
                    appendUtf8(run, line[end].codepoint);
                    runWidth += line[end].advance;
                    ++end;
                }
                TTF_Font* font = fonts[line[start].font];
                SurfacePtr surface(TTF_RenderUTF8_Blended(font, run.c_str(), SDL_Color{255, 255, 255, 255}));
                if (surface) {
                    // Fonts with a smaller ascent are lowered to the common baseline: an ascent of
                    // 15 where the largest is 20 moves the run down 5 pixels.
                    const int top = static_cast<int>(row) * lineSkip + (ascent - TTF_FontAscent(font));
                    blitAlpha(surface.get(), rgba, width, height, penX, top);
                }
                // The pen moves by the advances, not by the surface width, and also when rendering
                // failed, so later runs keep their place.
                penX += runWidth;
                start = end;
            }
        }
        mTexture = Texture::createWithRGBA(rgba.data(), width, height);
        // This reference is the one released at the top of render() and in the destructor.
        if (mTexture)
            mTexture->retain();
        mTextSize = Size(static_cast<float>(width), static_cast<float>(height));
    }
    // Each axis is decided alone: dimensions of 200 by 0 give a width of 200 and the height of the
    // text.
    const bool fixed = mDimensions.width > 0 || mDimensions.height > 0;
    setContentSize(fixed ? Size(mDimensions.width > 0 ? mDimensions.width : mTextSize.width,
                                mDimensions.height > 0 ? mDimensions.height : mTextSize.height)
                         : mTextSize);
}

void TextLabel::draw(Renderer& renderer, const AffineTransform& world, uint8_t displayedOpacity) {
    if (!mTexture)
        return;
    const Size& box = getContentSize();
    // Text larger than its box makes these negative: 60 high in a box of 40 with Top gives y =
    // -20, so the top edges meet and drawPart() cuts off the lower 20.
    const float freeX = box.width - mTextSize.width;
    const float freeY = box.height - mTextSize.height;
    const float x = mHAlignment == TextHAlignment::Left    ? 0
                    : mHAlignment == TextHAlignment::Right ? freeX
                                                           : freeX / 2;
    const float y = mVAlignment == TextVAlignment::Bottom ? 0
                    : mVAlignment == TextVAlignment::Top  ? freeY
                                                          : freeY / 2;
    // Whole offsets keep the texels on the pixel grid, which avoids blur when the world transform
    // adds no fraction or scale.
    const TexturedQuad quad =
        TexturedQuad::ofTexture(mTexture, Rect(Vec2(std::round(x), std::round(y)), mTextSize));
    quad.drawPart(renderer, world, Rect(Vec2(), box), Color4B(getColor(), displayedOpacity));
}

} // namespace engine
