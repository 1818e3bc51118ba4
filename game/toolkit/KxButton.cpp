// Push button: pressed looks, hit test and the touch listener's life.
#include "toolkit/KxButton.h"

#include "engine/director/Director.h"
#include "engine/director/EventDispatcher.h"
#include "engine/director/EventListenerTouchOneByOne.h"
#include "engine/textures/SpriteFrame.h"
#include "engine/textures/SpriteFrameCache.h"
#include "engine/textures/Texture.h"
#include "toolkit/PressListener.h"

namespace {

// Makes a touchable picture that changes its look while pressed and runs _callback when the press
// ends on it. Each factory records a type with the matching pictures, and that type later picks
// the branch in the two look methods: a grey tint for a single picture, a swap for a pair.
// Entering the scene registers a press listener whose lambdas call those methods, and leaving it
// unregisters the listener. The button holds one reference in _listener until the listener is
// replaced or removed or the button is destroyed.
enum ButtonType { kOneTexture = 1, kTwoTextures = 2, kTwoFrames = 3, kOneFrame = 4 };

engine::EventDispatcher* dispatcher() {
    return engine::Director::getInstance()->getEventDispatcher();
}

// Ends every factory: a button that failed its checks is deleted and the caller gets null. A good
// one is autoreleased, so the caller must add it to a parent or retain it to keep it.
KxButton* finishCreation(KxButton* button, bool initialised) {
    if (!initialised) {
        delete button;
        return nullptr;
    }
    button->autorelease();
    return button;
}

} // namespace

KxButton* KxButton::createKxButton(engine::Texture* normalTexture) {
    auto* button = new KxButton();
    button->_type = kOneTexture;
    button->_normalTexture = normalTexture;
    return finishCreation(button, normalTexture != nullptr && button->initWithTexture(normalTexture));
}

KxButton* KxButton::createKxButton(engine::Texture* normalTexture, engine::Texture* pressedTexture) {
    auto* button = new KxButton();
    button->_type = kTwoTextures;
    button->_normalTexture = normalTexture;
    button->_pressedTexture = pressedTexture;
    return finishCreation(button, normalTexture != nullptr && pressedTexture != nullptr &&
                                      button->initWithTexture(normalTexture));
}

KxButton* KxButton::createKxButton(const std::string& normalFrameName, const std::string& pressedFrameName) {
    engine::SpriteFrameCache& frames = engine::SpriteFrameCache::instance();
    auto* button = new KxButton();
    button->_type = kTwoFrames;
    button->_normalFrame = frames.getSpriteFrameByName(normalFrameName);
    button->_pressedFrame = frames.getSpriteFrameByName(pressedFrameName);
    // Both names must resolve: one null lookup stops the && chain before the init and the whole
    // button is refused.
    return finishCreation(button, button->_normalFrame != nullptr && button->_pressedFrame != nullptr &&
                                      button->initWithSpriteFrame(button->_normalFrame));
}

KxButton* KxButton::createKxButton(const std::string& frameName) {
    auto* button = new KxButton();
    button->_type = kOneFrame;
    button->_normalFrame = engine::SpriteFrameCache::instance().getSpriteFrameByName(frameName);
    return finishCreation(button, button->_normalFrame != nullptr &&
                                      button->initWithSpriteFrame(button->_normalFrame));
}

KxButton::~KxButton() {
    if (_listener != nullptr) {
        _listener->release();
    }
}

void KxButton::onEnter() {
    engine::Sprite::onEnter();
    addTouchEventListener();
}

void KxButton::onExit() {
    // The listener stays retained; the next entry replaces it.
    if (_listener != nullptr) {
        dispatcher()->removeEventListener(_listener);
    }
    engine::Sprite::onExit();
}

// Whatever listener is held goes first, so repeated calls leave a single registration and one
// click is reported once.
void KxButton::addTouchEventListener() {
    if (_listener != nullptr) {
        removeTouchListener();
    }
    _listener = addPressListener(
        this, [this] { showPressedLook(); },
        [this](bool endedOnButton) {
            // Runs for a touch that ended off the button too, and before the callback, since no
            // member may be used after that.
            showNormalLook();
            if (endedOnButton && _callback) {
                // A copy: the click may remove and destroy this button.
                Callback callback = _callback;
                callback(this);
            }
        });
}

void KxButton::removeTouchListener() {
    if (_listener == nullptr) {
        return;
    }
    // Unregister first, while the held reference still keeps the listener alive. Clearing the
    // pointer stops the destructor from releasing it again.
    dispatcher()->removeEventListener(_listener);
    _listener->release();
    _listener = nullptr;
}

void KxButton::resumeTouchListener() {
    addTouchEventListener();
}

void KxButton::showPressedLook() {
    switch (_type) {
    case kOneTexture:
    case kOneFrame:
        setColor(engine::Color3B::GRAY);
        break;
    case kTwoTextures:
        setTexture(_pressedTexture);
        break;
    case kTwoFrames:
        setSpriteFrame(_pressedFrame);
        break;
    }
}

void KxButton::showNormalLook() {
    switch (_type) {
    case kOneTexture:
    case kOneFrame:
        // White is the neutral tint, so the picture gets its own colours back.
        setColor(engine::Color3B::WHITE);
        break;
    case kTwoTextures:
        setTexture(_normalTexture);
        break;
    case kTwoFrames:
        setSpriteFrame(_normalFrame);
        break;
    }
}
