// NineSliceSprite: a picture stretched to any size while its corners keep their own size.
#pragma once

#include <string>

#include "engine/scene/Node.h"

namespace engine {

class Sprite;
class SpriteFrame;

// Cap insets are given in the picture's points, origin at its top-left corner, y down:
// (left cap width, top cap height, centre width, centre height). The centre row and column
// stretch; the caps keep their size. An axis whose centre is empty, or a size smaller than the
// caps, scales the caps of that axis instead. Insets of Rect::ZERO mean the middle third.
// The picture is the frame's trimmed rectangle; anchor (0.5, 0.5).
class NineSliceSprite : public Node {
public:
    static NineSliceSprite* createWithSpriteFrame(SpriteFrame* frame, const Rect& capInsets);
    static NineSliceSprite* createWithSpriteFrameName(const std::string& frameName, const Rect& capInsets);
    static NineSliceSprite* create(const std::string& imageFile, const Rect& capInsets);
    bool initWithSpriteFrame(SpriteFrame* frame, const Rect& capInsets);

    void setCapInsets(const Rect& capInsets);
    const Rect& getCapInsets() const { return mCapInsets; }
    // The drawn size; the same as setContentSize.
    void setPreferredSize(const Size& size) { setContentSize(size); }
    const Size& getPreferredSize() const { return getContentSize(); }
    // The picture's own size.
    Size getOriginalSize() const;

    void draw(Renderer& renderer, const AffineTransform& world, uint8_t displayedOpacity) override;

    ~NineSliceSprite() override;

private:
    Sprite* mSource = nullptr;
    Rect mCapInsets;
};

} // namespace engine
