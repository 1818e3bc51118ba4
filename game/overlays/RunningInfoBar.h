// The running game's information bar, kept in step with the coins and the score.
#pragma once

// Shows the store's coins again; nothing without a running game or bar.
void refreshCoinLabel();
// Adds the points to the running game's score and shows it; nothing without a running game.
void addPoints(int points);
