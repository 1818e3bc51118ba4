// PropNotices: what the game says when a prop, a revive or the app list cannot be had.
#pragma once

#include <string>

namespace PropNotices {

// "Not enough coins: N more needed — ..." for a purchase of `cost` with `coins` in hand.
std::string coinsShortText(int cost, int coins);
// The notice for a purchase the coins do not cover; the host's app list too, where it has one.
void coinsShort(int cost, int coins);
// A push-up on a board that has not sunk: nothing is charged.
void nothingToPushUp();
// The GAMES button on a host with no app list.
void noOtherGames();

} // namespace PropNotices
