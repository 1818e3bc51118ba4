// CharMapLabel: a label drawn from a character map, an image cut into equal cells.
#pragma once

#include <string>

#include "engine/scene/Node.h"

namespace engine {

class Texture;

// Cells run left to right, then top to bottom, in character-code order from `startChar`.
// Characters before `startChar` or past the last cell leave a blank cell. The content size is
// (characters x cell width, cell height); the anchor defaults to (0, 0).
class CharMapLabel : public Node {
public:
    // Null (and a log line) when the image cannot be loaded or the cells do not fit it.
    static CharMapLabel* create(const std::string& text, const std::string& charMapFile, int cellWidth,
                                int cellHeight, int startChar);
    static CharMapLabel* create(const std::string& text, Texture* charMap, int cellWidth, int cellHeight,
                                int startChar);
    bool initWithCharMap(const std::string& text, Texture* charMap, int cellWidth, int cellHeight,
                         int startChar);

    void setString(const std::string& text);
    const std::string& getString() const { return mText; }
    Texture* getTexture() const { return mTexture; }

    // The cell (column, row) that draws `character`, or false for a blank.
    bool cellFor(unsigned char character, int* column, int* row) const;

    void draw(Renderer& renderer, const AffineTransform& world, uint8_t displayedOpacity) override;

    ~CharMapLabel() override;

private:
    Texture* mTexture = nullptr;
    std::string mText;
    int mCellWidth = 0;
    int mCellHeight = 0;
    int mStartChar = 0;
    int mColumns = 0;
    int mRows = 0;
};

} // namespace engine
