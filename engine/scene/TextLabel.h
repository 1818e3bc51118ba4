// TextLabel: text drawn with a font shipped in the resources, one texture per text.
#pragma once

#include <string>

#include "engine/scene/Node.h"

namespace engine {

class Texture;

enum class TextHAlignment { Left, Center, Right };
enum class TextVAlignment { Top, Center, Bottom };

// The font name is resolved by SystemFont to a font file of the resources; characters the font
// lacks (Chinese in a Latin font) come from the fallback font, and one no font has is logged. Lines break at
// '\n' and, when a width is given, between words (or between characters where a word alone is too wide). With
// dimensions {0,0} the content size fits the text; otherwise it is the dimensions, and the text is aligned
// inside them. The glyphs are white; setColor tints them. Anchor (0.5, 0.5).
class TextLabel : public Node {
public:
    static TextLabel* create(const std::string& text, const std::string& fontName, float fontSize,
                             const Size& dimensions = Size::ZERO,
                             TextHAlignment hAlignment = TextHAlignment::Center,
                             TextVAlignment vAlignment = TextVAlignment::Top);
    bool initWithText(const std::string& text, const std::string& fontName, float fontSize,
                      const Size& dimensions, TextHAlignment hAlignment, TextVAlignment vAlignment);

    void setString(const std::string& text);
    const std::string& getString() const { return mText; }
    const std::string& getFontName() const { return mFontName; }
    float getFontSize() const { return mFontSize; }
    void setDimensions(const Size& dimensions);
    const Size& getDimensions() const { return mDimensions; }
    void setHorizontalAlignment(TextHAlignment alignment);
    void setVerticalAlignment(TextVAlignment alignment);
    Texture* getTexture() const { return mTexture; }

    void draw(Renderer& renderer, const AffineTransform& world, uint8_t displayedOpacity) override;

    ~TextLabel() override;

private:
    void render();

    std::string mText;
    std::string mFontName;
    float mFontSize = 0;
    Size mDimensions;
    TextHAlignment mHAlignment = TextHAlignment::Center;
    TextVAlignment mVAlignment = TextVAlignment::Top;
    Texture* mTexture = nullptr;
    Size mTextSize;
};

} // namespace engine
