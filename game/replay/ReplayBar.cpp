// ReplayBar: a strip across the top of a watched replay, its controls drawn as text.
#include "replay/ReplayBar.h"

#include "app/Constants.h"
#include "app/SceneFlow.h"
#include "engine/director/Director.h"
#include "engine/scene/ColorLayer.h"
#include "engine/scene/TextLabel.h"
#include "replay/ReplaySession.h"
#include "storage/KxConfig.h"

namespace {

// Draws the controls of a watched replay and takes over live input while it is on screen. A touch
// is matched against the list of control areas, and a press and release on the same control runs
// its action. Pause and speed actions change two fields, which are then turned into the director's
// step scale and the label colours. When the replay ends, showEnd swaps the playback controls for
// one that starts the level as a challenge.
constexpr float kDesignWidth = 720.0f;
constexpr float kDesignHeight = 1280.0f;
constexpr float kFontSize = 30.0f;
const engine::Color4B kStrip{0, 0, 0, 170};
const engine::Color3B kIdle{255, 255, 255};
const engine::Color3B kChosen{255, 214, 64};

engine::EventDispatcher* dispatcher() {
    return engine::Director::getInstance()->getEventDispatcher();
}

} // namespace

ReplayBar* ReplayBar::create() {
    auto* bar = new ReplayBar();
    if (!bar->init()) {
        delete bar;
        return nullptr;
    }
    bar->autorelease();
    return bar;
}

ReplayBar::~ReplayBar() = default;

bool ReplayBar::init() {
    if (!engine::Layer::init()) {
        return false;
    }
    engine::ColorLayer* strip = engine::ColorLayer::create(kStrip, kDesignWidth, kHeight);
    strip->setPosition(0.0f, kDesignHeight - kHeight);
    addChild(strip);
    addControl("Pause", 80.0f, 140.0f, [this] { togglePause(); });
    addControl("×1", 230.0f, 90.0f, [this] { setSpeed(1); });
    addControl("×2", 320.0f, 90.0f, [this] { setSpeed(2); });
    addControl("×4", 410.0f, 90.0f, [this] { setSpeed(4); });
    addControl("Back", 640.0f, 140.0f,
               [] { engine::Director::getInstance()->replaceScene(SceneFlow::createMenuScene()); });
    // Needs the controls in place; it marks ×1 as chosen if that is the starting speed.
    refreshLabels();
    return true;
}

void ReplayBar::addControl(const std::string& name, float centreX, float width,
                           std::function<void()> action) {
    engine::TextLabel* label = engine::TextLabel::create(name, kDefaultFont, kFontSize);
    const float centreY = kDesignHeight - kHeight / 2.0f;
    if (label != nullptr) {
        label->setPosition(centreX, centreY);
        addChild(label);
    }
    // The touch area spans the full height of the strip and is wider than the text: Pause, centred
    // at 80 with width 140, answers from 10 to 150. The control is added even without a label, so
    // label may be null wherever the list is read.
    mControls.push_back({name, engine::Rect(centreX - width / 2.0f, kDesignHeight - kHeight, width, kHeight),
                         label, std::move(action)});
}

void ReplayBar::onEnter() {
    engine::Layer::onEnter();
    // Every live touch and key is the bar's; the replay's own input is delivered past it.
    dispatcher()->setTouchTap(
        [this](engine::TouchPhase phase, int, const engine::Vec2& point) { return onTouch(phase, point); });
    dispatcher()->setKeyTap([this](engine::KeyCode code, bool pressed) {
        if (code == engine::KeyCode::Back && !pressed) {
            // The back key runs the same action as the Back control, found by name. showEnd keeps
            // that control, so the key works after the end too.
            for (const Control& control : mControls) {
                if (control.name == "Back") {
                    control.action();
                    break;
                }
            }
        }
        return true;
    });
}

void ReplayBar::onExit() {
    // The taps capture this bar, so they must be gone before it is destroyed.
    dispatcher()->setTouchTap({});
    dispatcher()->setKeyTap({});
    // The step scale belongs to the director and outlasts the scene; without this the next scene
    // would run at the replay's speed or stand still after a pause.
    engine::Director::getInstance()->setStepScale(1);
    engine::Layer::onExit();
}

void ReplayBar::showEnd() {
    // A repeated call would add the challenge control a second time.
    if (mEnded) {
        return;
    }
    mEnded = true;
    // Pause and speed have nothing left to play.
    for (Control& control : mControls) {
        if (control.label != nullptr && control.name != "Back") {
            // Erasing a control below drops only its list entry; the label remains a child of the
            // bar, so it has to be hidden here.
            control.label->setVisible(false);
        }
    }
    std::erase_if(mControls, [](const Control& control) { return control.name != "Back"; });
    // Takes the space the removed controls leave: centred at 280 with width 360, it reaches from
    // 100 to 460, clear of Back, which starts at 570.
    addControl("Play this level", 280.0f, 360.0f,
               [] { engine::Director::getInstance()->replaceScene(ReplaySession::startChallenge()); });
    mPaused = false;
    applyStepScale();
    refreshLabels();
}

void ReplayBar::setSpeed(int speed) {
    mSpeed = speed;
    // Choosing a speed also resumes a paused replay.
    mPaused = false;
    applyStepScale();
    refreshLabels();
}

void ReplayBar::togglePause() {
    // The speed is left alone, so a replay paused at ×4 resumes at ×4.
    mPaused = !mPaused;
    applyStepScale();
    refreshLabels();
}

void ReplayBar::applyStepScale() const {
    // The end outranks a pause, and a pause outranks the speed. Scale 0 stops the logic steps, and
    // 4 runs four times as many.
    engine::Director::getInstance()->setStepScale(mEnded ? 1 : mPaused ? 0 : mSpeed);
}

void ReplayBar::refreshLabels() {
    for (Control& control : mControls) {
        if (control.label == nullptr) {
            continue;
        }
        if (control.name == "Pause") {
            // Only the shown text changes; the control's name stays "Pause", because the lookups
            // compare names.
            control.label->setString(mPaused ? "Play" : "Pause");
        }
        const bool chosen = (control.name == "×1" && mSpeed == 1) || (control.name == "×2" && mSpeed == 2) ||
                            (control.name == "×4" && mSpeed == 4);
        // While paused, both Pause and the selected speed are highlighted, which shows the speed
        // that will resume.
        control.label->setColor(chosen || (control.name == "Pause" && mPaused) ? kChosen : kIdle);
    }
}

// The answer points into mControls, so it holds only until that list changes. Null means that the
// point is on no control.
const ReplayBar::Control* ReplayBar::controlAt(const engine::Vec2& point) const {
    for (const Control& control : mControls) {
        if (control.area.containsPoint(point)) {
            return &control;
        }
    }
    return nullptr;
}

bool ReplayBar::onTouch(engine::TouchPhase phase, const engine::Vec2& point) {
    if (phase == engine::TouchPhase::Began) {
        // A touch that starts beside the controls stores null, so sliding onto a control later
        // does not trigger it.
        mPressed = controlAt(point);
    } else if (phase == engine::TouchPhase::Ended && mPressed != nullptr && controlAt(point) == mPressed) {
        mPressed = nullptr;
        KxConfig::getConfig()->playSound(kSoundClick);
        // The action may change the controls (and this list).
        const std::function<void()> action = controlAt(point)->action;
        action();
    } else if (phase != engine::TouchPhase::Moved) {
        // A release elsewhere or a cancelled touch drops the press. Moves keep it, so a finger may
        // slide off a control and back before lifting.
        mPressed = nullptr;
    }
    return true;
}
