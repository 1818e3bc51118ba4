// NoticeLine: a band with a line of text, removed after a few seconds.
#include "replay/NoticeLine.h"

#include "app/Constants.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/RemoveSelf.h"
#include "engine/actions/Sequence.h"
#include "engine/scene/ColorLayer.h"
#include "engine/scene/TextLabel.h"

namespace {

// Builds a layer with a dark band and a centred line of text, and has it remove itself after a
// fixed time. The caller only adds it to a scene. Positions are in a design space 720 wide.
constexpr float kDesignWidth = 720.0f;
constexpr float kBandHeight = 110.0f;
constexpr float kBandY = 560.0f;
constexpr float kFontSize = 30.0f;
const engine::Color4B kBand{0, 0, 0, 200};

} // namespace

NoticeLine* NoticeLine::create(const std::string& text) {
    auto* notice = new NoticeLine();
    if (!notice->initWithText(text)) {
        delete notice;
        return nullptr;
    }
    // From here the notice lives only as long as a parent or other owner retains it.
    notice->autorelease();
    return notice;
}

bool NoticeLine::initWithText(const std::string& text) {
    if (!engine::Layer::init()) {
        return false;
    }
    mText = text;
    engine::ColorLayer* band = engine::ColorLayer::create(kBand, kDesignWidth, kBandHeight);
    band->setPosition(0.0f, kBandY);
    addChild(band);
    // Without a label the band is still shown, and getText still answers.
    if (engine::TextLabel* label = engine::TextLabel::create(text, kDefaultFont, kFontSize)) {
        // The centre of the band: 560 + 110 / 2 = 615.
        label->setPosition(kDesignWidth / 2.0f, kBandY + kBandHeight / 2.0f);
        addChild(label);
    }
    runAction(
        engine::Sequence::create(engine::DelayTime::create(kShownSeconds), engine::RemoveSelf::create()));
    return true;
}
