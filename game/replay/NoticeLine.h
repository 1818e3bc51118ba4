// NoticeLine: one line of text on a dark band across the screen that goes away by itself (a link
// that cannot be played, and why).
#pragma once

#include <string>

#include "engine/scene/Layer.h"

class NoticeLine : public engine::Layer {
public:
    static constexpr float kShownSeconds = 4.0f;
    static constexpr int kZOrder = 100;

    static NoticeLine* create(const std::string& text);

    bool initWithText(const std::string& text);
    const std::string& getText() const { return mText; }

private:
    NoticeLine() = default;

    std::string mText;
};
