// Notice: a message the game draws over whatever runs, in its own art and font: a short notice that
// goes by itself, or a panel with a title and OK.
#pragma once

#include <string>

#include "engine/director/KeyCode.h"
#include "engine/scene/Layer.h"

namespace engine {
class Event;
class EventListenerKeyboard;
class EventListenerTouchOneByOne;
class EventListenerWheel;
class Node;
} // namespace engine

// One shows at a time, on top of the running scene: a new one takes the place of the one before.
// Both stay inside the 720 x 1280 design area.
class Notice : public engine::Layer {
public:
    enum class Kind { Flash, Panel };

    // A few lines under the top bar for kFlashSeconds, then it fades; touches go through to what is
    // below. Null when no scene runs.
    static Notice* flash(const std::string& text);
    // A panel in the middle of the screen over a dimmed scene, with OK. While it shows it takes every
    // touch, the wheel and the back key; OK or back closes it. Null when no scene runs.
    static Notice* panel(const std::string& title, const std::string& text);
    // The notice or panel on the running scene, or null.
    static Notice* showing();
    // Takes away the one showing, if any.
    static void dismiss();

    static constexpr int kZOrder = 1000;
    static constexpr float kFlashSeconds = 2.5f;

    Kind kind() const { return mKind; }
    const std::string& text() const { return mText; }
    // Where OK is, in design points (panels only).
    engine::Vec2 okPosition() const;
    void close();

    ~Notice() override;
    void onExit() override;

private:
    Notice() = default;
    static Notice* open(Kind kind, const std::string& title, const std::string& text);
    bool build(Kind kind, const std::string& title, const std::string& text);
    void buildFlash();
    void buildPanel(const std::string& title);
    void takeInput();
    void onKeyReleased(engine::KeyCode code, engine::Event* event);

    Kind mKind = Kind::Flash;
    std::string mText;
    engine::Node* mOk = nullptr;
    engine::EventListenerTouchOneByOne* mTouches = nullptr;
    engine::EventListenerKeyboard* mKeys = nullptr;
    engine::EventListenerWheel* mWheel = nullptr;
};
