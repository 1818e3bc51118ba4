// Takes bubbles from the pool, gives them their kind and picture, chooses the shooter bubbles and
// takes bubbles back.
#pragma once

#include <array>
#include <set>
#include <vector>

#include "board/Bubble.h"
#include "board/BubbleType.h"
#include "toolkit/KxFactory.h"

namespace engine {
class SpriteFrame;
}

// The specials a shot may bring when the board's colours are known.
inline constexpr std::array<BubbleType, 5> kSpecialShooterKinds = {Rocket, Colorful, Bomb, Magic, Arrow};
// Specials among the candidates of a level, once each.
inline constexpr std::array<BubbleType, 4> kCandidateSpecials = {Bomb, Colorful, Magic, Arrow};

class BubbleManager {
public:
    // Appearances of each level colour among the candidates, and of each board colour in a draw.
    static constexpr int kCandidateRepeats = 15;
    static constexpr int kBoardColorRepeats = 4;
    // Shot colour for a level without any plain colour.
    static constexpr BubbleType kFallbackColor = Normal1;

    BubbleManager();
    ~BubbleManager();
    BubbleManager(const BubbleManager&) = delete;
    BubbleManager& operator=(const BubbleManager&) = delete;

    Bubble* createBubble(BubbleType type);
    // The bubble of a level-file character; a plain colour joins the level colours.
    Bubble* createBubbleWithCh(char ch);
    void build();
    // A new shooter bubble: `initial` for the launcher's bubbles of a new board.
    Bubble* createBubble(bool initial);
    void changeBubble(int type, Bubble* bubble);
    void liquidtoNormal(Bubble* liquid, Bubble* target);
    void freeBubble(Bubble* bubble);

    const std::set<int>& getLevelColors() const { return _levelColors; }
    const std::vector<int>& getCandidates() const { return _candidates; }
    const KxFactory<Bubble>& getFactory() const { return _factory; }

private:
    BubbleType chooseShooterType(bool initial);
    BubbleType drawPlainCandidate(size_t drawn);
    static BubbleType drawFromBoardColors(std::set<int>& colors);

    KxFactory<Bubble> _factory;
    std::array<engine::SpriteFrame*, kBubbleTypeCount> _frames{};
    std::set<int> _levelColors;
    std::vector<int> _candidates;
};
