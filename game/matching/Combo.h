// Rewards consecutive bursting shots: the first arms the chain, each further one shows a combo and
// pays a bonus.
#pragma once

#include <cstdint>

class Combo {
public:
    // Called at the end of a shot that burst a group.
    void combo();
    // A shot ended without a burst: the chain breaks.
    void clear();
    // The bonus of the combo shown after `count` earlier combos of the chain.
    static int bonusFor(int count);

    int32_t _count = 0;
    bool _armed = false;
    bool _burstThisShot = false;
    int32_t _maxCombo = 0;

private:
    void showCombo(int bonus);
};
