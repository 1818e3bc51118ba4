// Sprite whose picture is one image cut into a grid of frames, stepped on its own timer.
#pragma once

#include "engine/scene/Sprite.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace engine {
class SpriteFrame;
class Texture;
} // namespace engine

enum class AnimationMode : int32_t { Loop = 0, Once = 1, CustomLoop = 2, CustomOnce = 3 };

// Frames are numbered row by row from the top-left cell. Playback never resets the current index:
// call setCurIndex(0) first for a run that must start on the first frame. One tick timer per sprite;
// starting another mode while one plays only changes the interval. The completion callback of a
// Once / CustomOnce run may destroy the sprite.
class KxAnimationSprite : public engine::Sprite {
public:
    using FinishedCallback = std::function<void(KxAnimationSprite*)>;

    static KxAnimationSprite* createKxAnimationSprite(engine::Texture* texture, int columns, int rows,
                                                      int frameCount);
    static KxAnimationSprite* createKxAnimationSprite(engine::Texture* texture, int columns, int rows);
    static KxAnimationSprite* createKxAnimationSprite(engine::SpriteFrame* frame, int columns, int rows,
                                                      int frameCount);
    static KxAnimationSprite* createKxAnimationSprite(engine::SpriteFrame* frame, int columns, int rows);
    static KxAnimationSprite* createKxAnimationSprite(const std::string& frameName, int columns, int rows,
                                                      int frameCount);
    static KxAnimationSprite* createKxAnimationSprite(const std::string& frameName, int columns, int rows);

    KxAnimationSprite();
    ~KxAnimationSprite() override;

    // May be called again on a live sprite: the frames are rebuilt, index, mode, custom list and
    // callback are kept.
    bool initAnimationSprite(engine::Texture* texture, int columns, int rows, int frameCount);
    bool initAnimationSprite(engine::Texture* texture, int columns, int rows);
    bool initAnimationSprite(engine::SpriteFrame* frame, int columns, int rows, int frameCount);
    bool initAnimationSprite(engine::SpriteFrame* frame, int columns, int rows);
    bool initAnimationSprite(const std::string& frameName, int columns, int rows, int frameCount);
    bool initAnimationSprite(const std::string& frameName, int columns, int rows);

    void animation(float interval);
    void animationOnce(float interval, const FinishedCallback& onFinished);
    void animationCustom(const int* indices, int count, float interval);
    void animationCustomOnce(const int* indices, int count, float interval,
                             const FinishedCallback& onFinished);
    void pauseAnimation();
    // Shows _frames[index] at once; index must be below the number of frames.
    void setCurIndex(int index);
    void animationUpdate(float elapsed);

    int getCurIndex() const { return _curIndex; }
    AnimationMode getMode() const { return _mode; }
    const std::vector<engine::SpriteFrame*>& getFrames() const { return _frames; }
    engine::Texture* getAnimationTexture() const { return _texture; }

private:
    void releaseFrames();
    void appendFrame(engine::SpriteFrame* frame);
    bool showInitialFrame();
    void showFrame(int frameIndex);
    void scheduleTick(float interval);
    void finishRun();

    engine::Texture* _texture = nullptr;
    int32_t _columns = 0;
    int32_t _rows = 0;
    int32_t _frameCount = 0;
    int32_t _curIndex = 0;
    std::vector<engine::SpriteFrame*> _frames;
    AnimationMode _mode = AnimationMode::Loop;
    std::vector<int32_t> _customIndices;
    FinishedCallback _onFinished;
};
