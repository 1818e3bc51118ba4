// CharMapLabel: one quad per character cell.
#include "engine/scene/CharMapLabel.h"

#include "engine/base/Log.h"
#include "engine/render/Renderer.h"
#include "engine/scene/TexturedQuad.h"
#include "engine/textures/Texture.h"
#include "engine/textures/TextureCache.h"

namespace engine {

CharMapLabel* CharMapLabel::create(const std::string& text, const std::string& charMapFile, int cellWidth,
                                   int cellHeight, int startChar) {
    Texture* texture = TextureCache::instance().addImage(charMapFile);
    if (!texture) {
        log("CharMapLabel: no character map \"%s\"", charMapFile.c_str());
        return nullptr;
    }
    return create(text, texture, cellWidth, cellHeight, startChar);
}

CharMapLabel* CharMapLabel::create(const std::string& text, Texture* charMap, int cellWidth, int cellHeight,
                                   int startChar) {
    auto* label = new CharMapLabel();
    if (label->initWithCharMap(text, charMap, cellWidth, cellHeight, startChar)) {
        // Only a label that initialised is handed to autorelease; a failed one is deleted
        // directly, so it is never released a second time.
        label->autorelease();
        return label;
    }
    delete label;
    return nullptr;
}

CharMapLabel::~CharMapLabel() {
    if (mTexture)
        mTexture->release();
}

bool CharMapLabel::initWithCharMap(const std::string& text, Texture* charMap, int cellWidth, int cellHeight,
                                   int startChar) {
    if (!Node::init())
        return false;
    // Checked before any field is changed. Cells no larger than the image also guarantee at least
    // one column and one row.
    if (!charMap || cellWidth <= 0 || cellHeight <= 0 || cellWidth > charMap->getPixelsWide() ||
        cellHeight > charMap->getPixelsHigh()) {
        log("CharMapLabel: cells of %dx%d do not fit the character map", cellWidth, cellHeight);
        return false;
    }
    // Retained before the old texture is released, so initialising again with the same texture
    // cannot drop its last reference.
    charMap->retain();
    if (mTexture)
        mTexture->release();
    mTexture = charMap;
    mCellWidth = cellWidth;
    mCellHeight = cellHeight;
    mStartChar = startChar;
    // Whole cells only: an image 100 pixels wide with 16-pixel cells has 6 columns, and the last 4
    // pixels are unused.
    mColumns = charMap->getPixelsWide() / cellWidth;
    mRows = charMap->getPixelsHigh() / cellHeight;
    // Must follow the cell size, from which it computes the content size.
    setString(text);
    return true;
}

void CharMapLabel::setString(const std::string& text) {
    mText = text;
    // Counts bytes, so a multi-byte UTF-8 character takes several cells.
    setContentSize(Size(static_cast<float>(mCellWidth) * static_cast<float>(text.size()),
                        static_cast<float>(mCellHeight)));
}

bool CharMapLabel::cellFor(unsigned char character, int* column, int* row) const {
    const int index = static_cast<int>(character) - mStartChar;
    // With startChar 32 and 16 columns, 'A' (65) has index 33, hence column 1, row 2. Before
    // initialisation the grid is 0x0, so every character fails here and the division by mColumns
    // is never reached. On false the outputs are left untouched.
    if (index < 0 || index >= mColumns * mRows)
        return false;
    *column = index % mColumns;
    *row = index / mColumns;
    return true;
}

void CharMapLabel::draw(Renderer& renderer, const AffineTransform& world, uint8_t displayedOpacity) {
    if (!mTexture)
        return;
    const float texW = static_cast<float>(mTexture->getPixelsWide());
    const float texH = static_cast<float>(mTexture->getPixelsHigh());
    const Color4B color(getColor(), displayedOpacity);
    for (size_t i = 0; i < mText.size(); ++i) {
        int column = 0;
        int row = 0;
        // Position comes from i, so a skipped character still leaves its gap.
        if (!cellFor(static_cast<unsigned char>(mText[i]), &column, &row))
            continue;
        const Rect cell(static_cast<float>(i) * static_cast<float>(mCellWidth), 0,
                        static_cast<float>(mCellWidth), static_cast<float>(mCellHeight));
        const float u0 = static_cast<float>(column * mCellWidth) / texW;
        const float v0 = static_cast<float>(row * mCellHeight) / texH;
        // Texture coordinates start at the cell's lower edge and run upwards by a negative v,
        // because v grows down the image while the label's y grows up.
        const TexturedQuad quad{mTexture, cell, Vec2(u0, v0 + static_cast<float>(mCellHeight) / texH),
                                Vec2(static_cast<float>(mCellWidth) / texW, 0),
                                Vec2(0, -static_cast<float>(mCellHeight) / texH)};
        quad.drawPart(renderer, world, cell, color);
    }
}

} // namespace engine
