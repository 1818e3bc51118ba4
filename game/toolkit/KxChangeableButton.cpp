// Two-state switch: pictures per state, the flip on a completed press and its listener.
#include "toolkit/KxChangeableButton.h"

#include "engine/director/Director.h"
#include "engine/director/EventDispatcher.h"
#include "engine/director/EventListenerTouchOneByOne.h"
#include "engine/textures/SpriteFrame.h"
#include "engine/textures/SpriteFrameCache.h"
#include "engine/textures/Texture.h"
#include "toolkit/PressListener.h"

namespace {

// Makes a touchable switch whose boolean state selects which of two pictures, or pairs of
// pictures, it shows. The factories store a type and the pictures, then initWithState picks the
// starting one. Each entry into the scene registers a new press listener; a press shows the
// pressed look of the current state, and a release on the switch flips the state, redraws and
// calls _callback. Both look methods branch on the same type and state, so these must be set
// before either runs.
enum SwitchType { kTwoTextures = 1, kFourTextures = 2, kFourFrames = 3 };

engine::EventDispatcher* dispatcher() {
    return engine::Director::getInstance()->getEventDispatcher();
}

// Deletes a switch that failed its checks and answers null, otherwise hands it over autoreleased.
// Deleting is fine at that point because _listener is still null and the destructor skips it.
KxChangeableButton* finishCreation(KxChangeableButton* button, bool initialised) {
    if (!initialised) {
        delete button;
        return nullptr;
    }
    button->autorelease();
    return button;
}

} // namespace

KxChangeableButton* KxChangeableButton::createKxChangableButton(engine::Texture* first,
                                                                engine::Texture* second, bool state) {
    auto* button = new KxChangeableButton();
    button->_type = kTwoTextures;
    button->_firstTexture = first;
    button->_secondTexture = second;
    return finishCreation(button, first != nullptr && second != nullptr && button->initWithState(state));
}

KxChangeableButton* KxChangeableButton::createKxChangableButton(engine::Texture* first,
                                                                engine::Texture* firstPressed,
                                                                engine::Texture* second,
                                                                engine::Texture* secondPressed, bool state) {
    auto* button = new KxChangeableButton();
    button->_type = kFourTextures;
    button->_firstTexture = first;
    button->_firstPressedTexture = firstPressed;
    button->_secondTexture = second;
    button->_secondPressedTexture = secondPressed;
    // All four pictures are required up front, so a missing pressed picture makes creation fail
    // here and not at the first touch.
    const bool complete =
        first != nullptr && firstPressed != nullptr && second != nullptr && secondPressed != nullptr;
    return finishCreation(button, complete && button->initWithState(state));
}

KxChangeableButton* KxChangeableButton::createKxChangableButton(const std::string& first,
                                                                const std::string& firstPressed,
                                                                const std::string& second,
                                                                const std::string& secondPressed,
                                                                bool state) {
    engine::SpriteFrameCache& frames = engine::SpriteFrameCache::instance();
    auto* button = new KxChangeableButton();
    button->_type = kFourFrames;
    button->_firstFrame = frames.getSpriteFrameByName(first);
    button->_firstPressedFrame = frames.getSpriteFrameByName(firstPressed);
    button->_secondFrame = frames.getSpriteFrameByName(second);
    button->_secondPressedFrame = frames.getSpriteFrameByName(secondPressed);
    const bool complete = button->_firstFrame != nullptr && button->_firstPressedFrame != nullptr &&
                          button->_secondFrame != nullptr && button->_secondPressedFrame != nullptr;
    return finishCreation(button, complete && button->initWithState(state));
}

KxChangeableButton::~KxChangeableButton() {
    releaseListener();
}

// Reads _type and the picture fields, so the factory must have filled them. A state of true starts
// on the second picture.
bool KxChangeableButton::initWithState(bool state) {
    _state = state;
    if (_type == kFourFrames) {
        return initWithSpriteFrame(_state ? _secondFrame : _firstFrame);
    }
    return initWithTexture(_state ? _secondTexture : _firstTexture);
}

void KxChangeableButton::onEnter() {
    engine::Sprite::onEnter();
    // onExit unregisters the listener but keeps the reference, so it is given back here before the
    // pointer is overwritten. Without this, each return to the scene would leak one listener.
    releaseListener();
    _listener = addPressListener(
        this, [this] { showPressedLook(); },
        [this](bool endedOnButton) {
            if (endedOnButton) {
                // The flip comes before the redraw and the callback, so both see the new state.
                // From false, a release on the switch gives true, shows the second picture, and
                // getState() in the callback answers true. A release elsewhere keeps false and
                // brings the first picture back.
                _state = !_state;
            }
            showNormalLook();
            if (endedOnButton && _callback) {
                // The copy keeps the function alive while it runs, even if it destroys this switch
                // and the _callback member with it.
                Callback callback = _callback;
                callback(this);
            }
        });
}

void KxChangeableButton::onExit() {
    if (_listener != nullptr) {
        dispatcher()->removeEventListener(_listener);
    }
    engine::Sprite::onExit();
}

// Gives back the reference only; unregistering is done in onExit. Clearing the pointer makes a
// second call harmless.
void KxChangeableButton::releaseListener() {
    if (_listener != nullptr) {
        _listener->release();
        _listener = nullptr;
    }
}

void KxChangeableButton::showPressedLook() {
    switch (_type) {
    case kTwoTextures:
        setColor(engine::Color3B::RED);
        break;
    case kFourTextures:
        setTexture(_state ? _secondPressedTexture : _firstPressedTexture);
        break;
    case kFourFrames:
        setSpriteFrame(_state ? _secondPressedFrame : _firstPressedFrame);
        break;
    }
}

// Takes effect at once, even during a press: the normal look replaces the pressed one, and a
// release on the switch then flips the value set here.
void KxChangeableButton::setState(bool state) {
    _state = state;
    showNormalLook();
}

void KxChangeableButton::showNormalLook() {
    switch (_type) {
    case kTwoTextures:
        // This type marks the press by tint alone, so the red has to be undone as well as the
        // texture chosen.
        setColor(engine::Color3B::WHITE);
        setTexture(_state ? _secondTexture : _firstTexture);
        break;
    case kFourTextures:
        setTexture(_state ? _secondTexture : _firstTexture);
        break;
    case kFourFrames:
        setSpriteFrame(_state ? _secondFrame : _firstFrame);
        break;
    }
}
