/*
 * Counts the chain of bursting shots and turns each further burst into points and a short pop-up
 * on the board. The first burst only arms the chain; every later one pays by the count before it,
 * raises the count and then shows the new number. Breaking the chain resets all but the best
 * number reached.
 */
#include "matching/Combo.h"

#include <string>

#include "app/Game.h"
#include "board/BubbleMap.h"
#include "engine/actions/EaseIn.h"
#include "engine/actions/EaseOut.h"
#include "engine/actions/MoveBy.h"
#include "engine/actions/RemoveSelf.h"
#include "engine/actions/ScaleTo.h"
#include "engine/actions/Sequence.h"
#include "engine/actions/Spawn.h"
#include "engine/scene/CharMapLabel.h"
#include "engine/scene/Sprite.h"
#include "overlays/RunningInfoBar.h"
#include "resources/Catalogues.h"

namespace {

const engine::Vec2 kComboPosition{360.0f, 740.0f};
constexpr int kComboZ = 3;
constexpr int kComboCellWidth = 34;
constexpr int kComboCellHeight = 38;

}  // namespace

// Grows with the square of the chain: counts 0, 1, 2 and 3 give 100, 200, 500 and 1000.
int Combo::bonusFor(int count) {
    return (count * count + 1) * 100;
}

void Combo::combo() {
    if (!_armed) {
        _armed = true;
        return;
    }
    // Taken before the count rises, so the second burst in a row pays bonusFor(0), 100 points, and
    // is shown as combo 2.
    const int bonus = bonusFor(_count);
    ++_count;
    addPoints(bonus);
    showCombo(bonus);
    // _maxCombo holds the highest number shown, one above _count: the third burst has _count 2 and
    // stores 3.
    if (_count >= _maxCombo) {
        _maxCombo = _count + 1;
    }
}

void Combo::clear() {
    _burstThisShot = false;
    _armed = false;
    _count = 0;
}

// Display only: the points are already paid, so without a running game, board or frame it just
// returns.
void Combo::showCombo(int bonus) {
    BubbleMap* board = Game::_globalGame != nullptr ? Game::_globalGame->getBubbleMap() : nullptr;
    engine::Sprite* sprite = board != nullptr ? engine::Sprite::createWithSpriteFrameName(INGAMES.combo) : nullptr;
    if (sprite == nullptr) {
        return;
    }
    const engine::Size size = sprite->getContentSize();
    if (auto* number = engine::CharMapLabel::create(std::to_string(_count + 1), LBL.combo_text, kComboCellWidth,
                                                    kComboCellHeight, '0')) {
        number->setAnchorPoint(engine::Vec2{0.0f, 0.5f});
        number->setPosition(size.width + 20.0f, size.height * 0.5f);
        sprite->addChild(number);
    }
    // In ASCII ':' follows '9', so with a map starting at '0' it selects the cell right after the
    // ten digits.
    if (auto* bonusLabel = engine::CharMapLabel::create(":" + std::to_string(bonus), LBL.combo_text, kComboCellWidth,
                                                        kComboCellHeight, '0')) {
        bonusLabel->setAnchorPoint(engine::Vec2{0.5f, 0.5f});
        bonusLabel->setPosition(size.width * 0.5f + 10.0f, -40.0f);
        sprite->addChild(bonusLabel);
    }
    sprite->setPosition(kComboPosition);
    sprite->setScale(0.1f);
    board->addChild(sprite, kComboZ);
    sprite->runAction(engine::Sequence::create(
        engine::EaseIn::create(engine::ScaleTo::create(0.2f, 1.3f), 0.3f),
        engine::Spawn::create(engine::MoveBy::create(0.2f, engine::Vec2{0.0f, 10.0f}),
                              engine::EaseOut::create(engine::ScaleTo::create(0.2f, 0.9f), 0.7f)),
        engine::MoveBy::create(0.8f, engine::Vec2{0.0f, 100.0f}), engine::RemoveSelf::create()));
}
