// The long help column: props and special bubbles, each a title, its subject and a plate; scrolls by touch.
#pragma once

#include "engine/base/Vec2.h"
#include "engine/scene/Node.h"

#include <string>
#include <vector>

namespace engine {
class EventListenerTouchOneByOne;
class Sprite;
class Touch;
class Event;
} // namespace engine

// Placed at (0, 0) inside the help pages' 720 x 950 view at (0, 100); follows the finger vertically
// between y = 0 and contentHeight - 920.
class DescNode : public engine::Node {
public:
    static DescNode* createDescNode();

    DescNode();
    ~DescNode() override;
    void onExit() override;
    bool init() override;

    float getContentHeight() const { return contentHeight; }

private:
    enum class Subject { Still, Animated, Spinning };
    struct Section {
        const std::string* title;
        const std::string* subject;
        const std::string* desc;
        Subject kind;
        int columns;
        int rows;
        bool cap;
    };

    void layOutSingle(const Section& section);
    void layOutRow(const std::string& title, const std::string* const bubbles[7], bool hats,
                   const std::string& desc);
    engine::Sprite* makeSubject(const Section& section);
    engine::Sprite* addTitle(const std::string& frame);
    engine::Sprite* addFrameSprite(const std::string& frame);
    void placeBelow(engine::Node* element, const engine::Node* above, float gap);
    void addCap(const engine::Node* subject);
    void list(engine::Node* element);
    void computeContentHeight();

    bool onTouchBegan(engine::Touch* touch, engine::Event* event);
    void onTouchMoved(engine::Touch* touch, engine::Event* event);

    engine::EventListenerTouchOneByOne* touchListener = nullptr;
    float contentHeight = 0.0f;
    engine::Vec2 lastTouch;

    std::vector<engine::Node*> mListed; // title, subject and plate of each section, for contentHeight
    engine::Node* mLast = nullptr;      // the element the next title is placed below
};
