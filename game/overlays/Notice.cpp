// Notice: the flash and the panel, their art, and the input a panel takes.
#include "overlays/Notice.h"

#include "app/Constants.h"
#include "engine/actions/CallFunc.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/FadeIn.h"
#include "engine/actions/FadeOut.h"
#include "engine/actions/Sequence.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/director/Event.h"
#include "engine/director/EventDispatcher.h"
#include "engine/director/EventListenerKeyboard.h"
#include "engine/director/EventListenerTouchOneByOne.h"
#include "engine/director/EventListenerWheel.h"
#include "engine/scene/ColorLayer.h"
#include "engine/scene/NineSliceSprite.h"
#include "engine/scene/Scene.h"
#include "engine/scene/TextLabel.h"
#include "overlays/DialogSupport.h"
#include "storage/KxConfig.h"
#include "toolkit/GetTexture2D.h"
#include "toolkit/KxButton.h"

#include <algorithm>

namespace {

// Shows one message at a time as a layer hung on the running scene under a fixed tag, so the scene
// tree itself records what is up. Both kinds pass through open, which takes away the earlier
// notice, builds the new one and then attaches it. A flash ends through its own action sequence, a
// panel through OK or the back key, and these paths meet in close. Input listeners belong to
// panels: takeInput registers them, onExit unregisters them and the destructor drops the
// references.
constexpr int kNoticeTag = 0x4e6f74; // "Not"
constexpr const char* kPanelImage = "notice_panel.png";
constexpr const char* kTitleImage = "notice_title.png";
constexpr const char* kOkImage = "ok.png";
// The panel picture's rounded corners keep their size; its middle stretches.
const engine::Rect kPanelCaps{48.0f, 48.0f, 64.0f, 64.0f};
const engine::Rect kTitleCaps{32.0f, 0.0f, 96.0f, 64.0f};

constexpr float kDesignWidth = 720.0f;
constexpr float kDesignHeight = 1280.0f;
constexpr float kFlashWidth = 640.0f;
constexpr float kFlashTextSize = 30.0f;
// The flash's top edge: just under the game's top bar.
constexpr float kFlashTop = 1030.0f;
constexpr float kPanelWidth = 600.0f;
constexpr float kPanelTextSize = 32.0f;
constexpr float kTitleTextSize = 34.0f;
constexpr float kMargin = 36.0f;
constexpr float kTitleBand = 64.0f;
constexpr float kOkHeight = 96.0f;
constexpr float kFadeSeconds = 0.2f;
const engine::Color3B kOutline{0x2A, 0x1E, 0x4A};

engine::Director* director() {
    return engine::Director::getInstance();
}

struct Text {
    engine::Node* node;
    engine::Size size;
};

// White text with the dark outline the game's plates use, wrapped to `width` (0: one line per
// '\n'), lines centred on the node's origin.
Text outlinedText(const std::string& text, float size, float width) {
    // Four copies sit 2 units away along the axes and four 1.5 units away on both axes, about 2.1
    // in all, so the outline looks evenly thick all round.
    static const engine::Vec2 kOffsets[] = {{-2.0f, 0.0f},  {2.0f, 0.0f}, {0.0f, -2.0f}, {0.0f, 2.0f},
                                            {-1.5f, -1.5f}, {1.5f, 1.5f}, {-1.5f, 1.5f}, {1.5f, -1.5f}};
    Text made{engine::Node::create(), {}};
    // The labels hang under this plain node, so it has to pass opacity on, or the flash's fade
    // would stop here and leave the words solid.
    made.node->setCascadeOpacityEnabled(true);
    for (const engine::Vec2& offset : kOffsets) {
        if (engine::TextLabel* shade = engine::TextLabel::create(text, kDefaultFont, size, {width, 0.0f})) {
            shade->setColor(kOutline);
            shade->setPosition(offset);
            made.node->addChild(shade);
        }
    }
    // Added after the shades so that it is drawn over them. Its size is the one reported; if it
    // cannot be made the size stays zero and callers lay out as for empty text.
    if (engine::TextLabel* face = engine::TextLabel::create(text, kDefaultFont, size, {width, 0.0f})) {
        made.size = face->getContentSize();
        made.node->addChild(face);
    }
    return made;
}

// Null when the picture cannot be made; callers then leave that piece out and still place the
// words.
engine::Node* stretched(const char* image, const engine::Rect& caps, const engine::Size& size) {
    engine::NineSliceSprite* picture = engine::NineSliceSprite::create(image, caps);
    if (picture != nullptr) {
        picture->setPreferredSize(size);
    }
    return picture;
}

} // namespace

Notice* Notice::flash(const std::string& text) {
    return open(Kind::Flash, "", text);
}

Notice* Notice::panel(const std::string& title, const std::string& text) {
    return open(Kind::Panel, title, text);
}

Notice* Notice::showing() {
    engine::Scene* scene = director()->getRunningScene();
    // The cast gives null if some other node carries the same tag, so callers never handle a
    // foreign node as a Notice.
    return scene == nullptr ? nullptr : dynamic_cast<Notice*>(scene->getChildByTag(kNoticeTag));
}

void Notice::dismiss() {
    if (Notice* notice = showing()) {
        notice->close();
    }
}

Notice* Notice::open(Kind kind, const std::string& title, const std::string& text) {
    engine::Scene* scene = director()->getRunningScene();
    if (scene == nullptr) {
        engine::log("Notice: no scene to show \"%s\" on", text.c_str());
        return nullptr;
    }
    // Done before the new notice is attached, so the tag finds one notice at a time. If the build
    // below then fails, the earlier message is gone as well.
    dismiss();
    auto* notice = new Notice();
    // build can fail only before it makes listeners or children, and the object is not yet
    // autoreleased, so a plain delete is right here.
    if (!notice->build(kind, title, text)) {
        delete notice;
        return nullptr;
    }
    // Hands the creating reference to the pool; from addChild on it is the scene that keeps the
    // notice alive, and the returned pointer is good only while it stays attached.
    notice->autorelease();
    scene->addChild(notice, kZOrder, kNoticeTag);
    engine::log("Notice: %s", text.c_str());
    return notice;
}

bool Notice::build(Kind kind, const std::string& title, const std::string& text) {
    if (!engine::Layer::init()) {
        return false;
    }
    mKind = kind;
    mText = text;
    setCascadeOpacityEnabled(true);
    if (kind == Kind::Flash) {
        buildFlash();
    } else {
        buildPanel(title);
        takeInput();
    }
    return true;
}

void Notice::buildFlash() {
    // Text wraps at 640 - 72 = 568 units. The padding adds 54 to its height, so words up to 58
    // high get the minimum plate of 112, centred at 1030 - 56 = 974. Taller text grows the plate
    // downwards while its top edge stays at 1030.
    const Text words = outlinedText(mText, kFlashTextSize, kFlashWidth - 2 * kMargin);
    const float height = std::max(words.size.height + 1.5f * kMargin, 112.0f);
    const engine::Vec2 centre{kDesignWidth / 2, kFlashTop - height / 2};
    if (engine::Node* back = stretched(kPanelImage, kPanelCaps, {kFlashWidth, height})) {
        back->setPosition(centre);
        back->setCascadeOpacityEnabled(true);
        addChild(back);
    }
    words.node->setPosition(centre);
    addChild(words.node);
    // FadeIn starts from nothing; without this the flash could be drawn once at full strength
    // first. The whole run is 0.2 + 2.5 + 0.2 = 2.9 seconds, and close comes last in it.
    setOpacity(0);
    runAction(engine::Sequence::create(
        engine::FadeIn::create(kFadeSeconds), engine::DelayTime::create(kFlashSeconds),
        engine::FadeOut::create(kFadeSeconds), engine::CallFunc::create([this]() { close(); })));
}

void Notice::buildPanel(const std::string& title) {
    // Added first so that the plate, title, words and OK are drawn over the shade.
    addChild(engine::ColorLayer::create(engine::Color4B{0, 0, 0, 150}, kDesignWidth, kDesignHeight));
    const Text words = outlinedText(mText, kPanelTextSize, kPanelWidth - 2 * kMargin);
    const float textHeight = words.size.height;
    // The title band is centred on the panel's top edge, so just its lower half takes room inside.
    // The fixed parts come to 32 + 36 + 36 + 96 + 36 = 236. Words 64 high give a panel of 300 with
    // its top at 790, the words centred at 690 and OK at 574, which leaves 36 between words and
    // button.
    const float height = kTitleBand / 2 + kMargin + textHeight + kMargin + kOkHeight + kMargin;
    const float top = kDesignHeight / 2 + height / 2;
    if (engine::Node* back = stretched(kPanelImage, kPanelCaps, {kPanelWidth, height})) {
        back->setPosition(kDesignWidth / 2, kDesignHeight / 2);
        addChild(back);
    }
    if (engine::Node* band = stretched(kTitleImage, kTitleCaps, {kPanelWidth * 0.7f, kTitleBand})) {
        band->setPosition(kDesignWidth / 2, top);
        addChild(band);
    }
    // Width 0 means no wrapping: a title has to fit the 420-wide band by itself or be broken with
    // '\n'.
    const Text heading = outlinedText(title, kTitleTextSize, 0.0f);
    heading.node->setPosition(kDesignWidth / 2, top);
    addChild(heading.node);
    words.node->setPosition(kDesignWidth / 2, top - kTitleBand / 2 - kMargin - textHeight / 2);
    addChild(words.node);
    if (KxButton* ok = KxButton::createKxButton(GetTexture2D(kOkImage))) {
        ok->setPosition(kDesignWidth / 2, top - height + kMargin + kOkHeight / 2);
        // close has to stay the last step: removal may destroy the notice together with this
        // button and its callback, so nothing after it may use them.
        ok->_callback = [this](KxButton*) {
            KxConfig::getConfig()->playSound(kSoundClick);
            close();
        };
        addChild(ok);
        // A plain pointer without a reference of its own; the child list keeps the button alive.
        // It stays null if no button was made, and okPosition then answers with the origin.
        mOk = ok;
    }
}

void Notice::takeInput() {
    // The destructor releases this listener although nothing here retains it, so the helper must
    // return it with a reference for the caller.
    mTouches = swallowTouchesBelow(this);
    mKeys = engine::EventListenerKeyboard::create();
    // Held so that onExit and the destructor can still use the pointer once the dispatcher has let
    // go of its own reference.
    mKeys->retain();
    mKeys->onKeyReleased = [this](engine::KeyCode code, engine::Event* event) { onKeyReleased(code, event); };
    // The panel acts on the release of Back, but the press is stopped too, so listeners below do
    // not see a press whose release never reaches them.
    mKeys->onKeyPressed = [](engine::KeyCode code, engine::Event* event) {
        if (code == engine::KeyCode::Back) {
            event->stopPropagation();
        }
    };
    // The wheel would scroll a list under the panel.
    mWheel = engine::EventListenerWheel::create();
    mWheel->retain();
    mWheel->onWheel = [](const engine::Vec2&, float, engine::Event* event) { event->stopPropagation(); };
    engine::EventDispatcher* dispatcher = director()->getEventDispatcher();
    // Scene graph priority follows drawing order, so at z-order 1000 the panel hears an event
    // before nodes drawn beneath it and can stop it there.
    dispatcher->addEventListenerWithSceneGraphPriority(mKeys, this);
    dispatcher->addEventListenerWithSceneGraphPriority(mWheel, this);
}

void Notice::onKeyReleased(engine::KeyCode code, engine::Event* event) {
    if (code != engine::KeyCode::Back) {
        return;
    }
    // Otherwise the same release would travel on and a listener below could answer it too, for
    // instance by opening a dialog of its own.
    event->stopPropagation();
    KxConfig::getConfig()->playSound(kSoundClick);
    close();
}

engine::Vec2 Notice::okPosition() const {
    return mOk == nullptr ? engine::Vec2{} : mOk->getPosition();
}

void Notice::close() {
    // Makes a call on a notice that has already been detached do nothing.
    if (getParent() != nullptr) {
        removeFromParent();
    }
}

Notice::~Notice() {
    // A flash never calls takeInput, so all three pointers may be null here and in onExit.
    if (mTouches != nullptr) {
        mTouches->release();
    }
    if (mKeys != nullptr) {
        mKeys->release();
    }
    if (mWheel != nullptr) {
        mWheel->release();
    }
}

// Runs when the notice is closed and also when its whole scene goes. The key callback captures
// this layer, so it must be off the dispatcher before the layer is destroyed.
void Notice::onExit() {
    engine::EventDispatcher* dispatcher = director()->getEventDispatcher();
    if (mTouches != nullptr) {
        dispatcher->removeEventListener(mTouches);
    }
    if (mKeys != nullptr) {
        dispatcher->removeEventListener(mKeys);
    }
    if (mWheel != nullptr) {
        dispatcher->removeEventListener(mWheel);
    }
    engine::Layer::onExit();
}
