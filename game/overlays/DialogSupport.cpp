// DialogSupport: dialog buttons and the touch guard.
#include "overlays/DialogSupport.h"

#include "app/Constants.h"
#include "engine/director/Director.h"
#include "engine/director/EventDispatcher.h"
#include "engine/director/EventListenerTouchOneByOne.h"
#include "engine/scene/ColorLayer.h"
#include "engine/scene/TextLabel.h"
#include "storage/KxConfig.h"
#include "toolkit/KxButton.h"

// Positions are in the parent's coordinates. An entry whose button cannot be made is skipped and
// the ones after it are still added. Each action must be set, as the click calls it unchecked.
void addDialogButtons(engine::Node* parent, std::initializer_list<DialogButton> buttons) {
    for (const DialogButton& entry : buttons) {
        KxButton* button = KxButton::createKxButton(entry.frame);
        if (button == nullptr) {
            continue;
        }
        button->setPosition(entry.position);
        // The action is copied into the callback because the entries of the braced list are gone
        // once the call returns, long before a click.
        button->_callback = [action = entry.action](KxButton*) {
            KxConfig::getConfig()->playSound(kSoundClick);
            action();
        };
        parent->addChild(button);
    }
}

namespace {

constexpr float kSmallButtonFont = 28.0f;
constexpr float kSmallButtonPadding = 14.0f;
const engine::Color4B kSmallButtonBand{40, 20, 70, 210};
constexpr float kComparisonFont = 30.0f;
const engine::Color3B kComparisonColour{255, 230, 120};

} // namespace

// Renders the text to a texture and makes the button from that. When the label, its texture or the
// button is absent, nothing is added to the parent.
void addSmallTextButton(engine::Node* parent, const std::string& text, engine::Vec2 position,
                        std::function<void()> action) {
    engine::TextLabel* label = engine::TextLabel::create(text, kDefaultFont, kSmallButtonFont);
    if (label == nullptr || label->getTexture() == nullptr) {
        return;
    }
    KxButton* button = KxButton::createKxButton(label->getTexture());
    if (button == nullptr) {
        return;
    }
    const engine::Size size = button->getContentSize();
    // The band is 14 points wider on each side and 7 points taller above and below: text of 100 x
    // 30 gets a band of 128 x 44, set at (-14, -7) to centre it. Its z order of -1 puts it behind
    // the text.
    engine::ColorLayer* band = engine::ColorLayer::create(
        kSmallButtonBand, size.width + 2 * kSmallButtonPadding, size.height + kSmallButtonPadding);
    band->setPosition(-kSmallButtonPadding, -kSmallButtonPadding / 2);
    button->addChild(band, -1);
    button->setPosition(position);
    button->_callback = [action = std::move(action)](KxButton*) {
        KxConfig::getConfig()->playSound(kSoundClick);
        action();
    };
    parent->addChild(button);
}

void addComparisonLine(engine::Node* panel, const std::string& text, engine::Vec2 position) {
    if (engine::TextLabel* line = engine::TextLabel::create(text, kDefaultFont, kComparisonFont)) {
        line->setPosition(position);
        line->setColor(kComparisonColour);
        panel->addChild(line);
    }
}

engine::EventListenerTouchOneByOne* swallowTouchesBelow(engine::Node* owner) {
    engine::EventListenerTouchOneByOne* listener = engine::EventListenerTouchOneByOne::create();
    // This reference is the caller's own, so the pointer stays valid after the listener is removed
    // from the dispatcher, until the caller releases it.
    listener->retain();
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [](engine::Touch*, engine::Event*) { return true; };
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener,
                                                                                                  owner);
    return listener;
}
