/*
 * Supplies pooled bubbles with a kind and picture and decides what the launcher shoots next.
 * Loading a level through createBubbleWithCh() gathers its plain colours, and build() turns them
 * into a weighted, shuffled candidate list, on the first shooter draw if nobody called it before.
 * Shooter draws prefer the colour set owned by the board, which they empty, and fall back on the
 * candidates when it is empty. Colours gathered after build() do not count until it runs again.
 */
#include "board/BubbleManager.h"

#include <iterator>

#include "app/Game.h"
#include "board/BubbleMap.h"
#include "board/SharedRandom.h"
#include "engine/base/Log.h"
#include "engine/textures/SpriteFrame.h"
#include "engine/textures/SpriteFrameCache.h"

namespace {

// The pool starts with 33 blocks: the free list is expanded by one more than it is asked for.
constexpr int kInitialPoolCount = 32;

// Null while there is no game or no board. The result points at the board's own set, so clearing
// it here clears it there.
std::set<int>* boardColorSet() {
    if (Game::_globalGame == nullptr || Game::_globalGame->getBubbleMap() == nullptr) {
        return nullptr;
    }
    return &Game::_globalGame->getBubbleMap()->getColorSet();
}

} // namespace

BubbleManager::BubbleManager() : _factory(kInitialPoolCount) {
    engine::SpriteFrameCache& cache = engine::SpriteFrameCache::instance();
    for (int type = Normal1; type < kBubbleTypeCount; ++type) {
        engine::SpriteFrame* frame = cache.getSpriteFrameByName(bubbleKindInfo(type).picture);
        if (frame != nullptr) {
            // Keeps the frame alive for as long as this manager may hand it out; the destructor
            // gives back exactly these references. Kinds without a frame stay null.
            frame->retain();
        }
        _frames[type] = frame;
    }
}

BubbleManager::~BubbleManager() {
    for (engine::SpriteFrame* frame : _frames) {
        if (frame != nullptr) {
            frame->release();
        }
    }
}

Bubble* BubbleManager::createBubble(BubbleType type) {
    const BubbleKindInfo& info = bubbleKindInfo(type);
    Bubble* bubble = _factory.newObject();
    // Type, frame and strip size all come from the same info entry. A failure is logged and the
    // bubble is still returned, so the caller must free it either way.
    if (!bubble->initBubble(info.type, _frames[info.type], info.columns, info.rows,
                            info.columns * info.rows)) {
        engine::log("BubbleManager::createBubble: %s could not be initialised", info.name);
    }
    return bubble;
}

Bubble* BubbleManager::createBubbleWithCh(char ch) {
    const BubbleType type = bubbleTypeOfChar(ch);
    if (type == None) {
        engine::log("[Bubble* BubbleManager::createBubble(char ch)] ------- error");
    } else if (isPlainColorType(type)) {
        // A set, so a colour used by forty bubbles weighs no more than one used once.
        _levelColors.insert(type);
    }
    return createBubble(type);
}

void BubbleManager::build() {
    _candidates.clear();
    if (_levelColors.empty()) {
        engine::log("BubbleManager::build: the level has no plain colour, shooting %s instead",
                    bubbleKindInfo(kFallbackColor).name);
    }
    const std::set<int> colors = _levelColors.empty() ? std::set<int>{kFallbackColor} : _levelColors;
    for (int color : colors) {
        // Three level colours give 3 * 15 + 4 = 49 candidates, four of them special; the fallback
        // colour alone gives 19.
        _candidates.insert(_candidates.end(), kCandidateRepeats, color);
    }
    _candidates.insert(_candidates.end(), kCandidateSpecials.begin(), kCandidateSpecials.end());
    shuffleShared(_candidates);
}

Bubble* BubbleManager::createBubble(bool initial) {
    return createBubble(chooseShooterType(initial));
}

BubbleType BubbleManager::chooseShooterType(bool initial) {
    if (_candidates.empty()) {
        build();
    }
    // Drawn even when the board colours decide and the index goes unused; moving it into a branch
    // would change which random numbers the later draws get.
    const size_t drawn = randomIndex(_candidates.size());
    std::set<int>* boardColors = boardColorSet();
    const bool boardColorsKnown = boardColors != nullptr && !boardColors->empty();
    if (initial) {
        return boardColorsKnown ? drawFromBoardColors(*boardColors) : drawPlainCandidate(drawn);
    }
    if (!boardColorsKnown) {
        return static_cast<BubbleType>(_candidates[drawn]);
    }
    std::vector<int> draw;
    for (int color : *boardColors) {
        draw.insert(draw.end(), kBoardColorRepeats, color);
    }
    // One special against four entries per colour: with three colours it is 1 in 13, with a single
    // colour left 1 in 5.
    draw.push_back(kSpecialShooterKinds[randomIndex(kSpecialShooterKinds.size())]);
    shuffleShared(draw);
    // Until the board refills the set, the next draw uses the level's candidates and may bring a
    // colour that is no longer on the board.
    boardColors->clear();
    return static_cast<BubbleType>(draw[randomIndex(draw.size())]);
}

BubbleType BubbleManager::drawPlainCandidate(size_t drawn) {
    // build() always puts a plain colour among the candidates, so this ends.
    while (_candidates[drawn] > Normal7) {
        drawn = randomIndex(_candidates.size());
    }
    return static_cast<BubbleType>(_candidates[drawn]);
}

BubbleType BubbleManager::drawFromBoardColors(std::set<int>& colors) {
    // Each colour is equally likely however many bubbles have it. The set must not be empty, and
    // the value is copied out before the set is cleared.
    const int chosen = *std::next(colors.begin(), static_cast<std::ptrdiff_t>(randomIndex(colors.size())));
    colors.clear();
    return static_cast<BubbleType>(chosen);
}

void BubbleManager::changeBubble(int type, Bubble* bubble) {
    // The old kind's strip and spin would go on drawing over the new picture.
    bubble->pauseAnimation();
    bubble->stopActionByTag(Bubble::kSpinActionTag);
    bubble->setRotation(0.0f);
    // The new type has to be set first, because the frame below is looked up by it. A kind without
    // a frame keeps the old picture.
    bubble->setType(bubbleKindInfo(type).type);
    if (_frames[bubble->getType()] != nullptr) {
        bubble->setSpriteFrame(_frames[bubble->getType()]);
    }
}

void BubbleManager::liquidtoNormal(Bubble* liquid, Bubble* target) {
    if (target->getType() == Colorful) {
        target->stopActionByTag(Bubble::kSpinActionTag);
        target->setRotation(0.0f);
    }
    // Only the target changes; the liquid is just read for its colour.
    changeBubble(colorOf(liquid->getType()), target);
}

void BubbleManager::freeBubble(Bubble* bubble) {
    if (bubble == nullptr) {
        return;
    }
    // Both branches detach the bubble from running work before it returns to the pool, where it
    // may be handed out again; the caller must drop its pointer.
    if (bubble->getParent() != nullptr) {
        bubble->removeFromParent();
    } else {
        bubble->cleanup();
    }
    _factory.deleteObject(bubble);
}
