// DialogSupport: what the end-of-level dialogs share: their row of buttons and the touch guard that
// keeps the board below them dead.
#pragma once

#include <functional>
#include <initializer_list>
#include <string>

#include "engine/base/Vec2.h"

namespace engine {
class EventListenerTouchOneByOne;
class Node;
} // namespace engine

struct DialogButton {
    const std::string& frame;
    engine::Vec2 position;
    std::function<void()> action;
};

// Each button plays the click sound, then runs its action. A button whose frame is missing is left out.
void addDialogButtons(engine::Node* parent, std::initializer_list<DialogButton> buttons);

// A small button made of a line of text on a dark band, playing the click sound first.
void addSmallTextButton(engine::Node* parent, const std::string& text, engine::Vec2 position,
                        std::function<void()> action);
// The challenge's "You: ... — them: ..." line, at a place of the panel.
void addComparisonLine(engine::Node* panel, const std::string& text, engine::Vec2 position);

// A retained listener, registered for `owner`, that claims every touch. The caller removes and releases it.
engine::EventListenerTouchOneByOne* swallowTouchesBelow(engine::Node* owner);
