// AwardCoins: coins a player (or a test) drops into <data root>/award_coins for the game to collect.
#pragma once

#include <string>

namespace host {

// The file holds one or more whole numbers (separated by white space) that are added up. take()
// first renames the file to a claim only this process holds ("award_coins.claimed-<pid>-..."), so
// a writer that creates a new award_coins meanwhile is collected on the next call and another
// process never reads it, then reads the claim and keeps it until settle() tells what became of the
// coins: saved (the claim is deleted) or refused (kept as "award_coins.refused-<unix time>"). A
// claim never settled is collected again by the next process. A file that is not numbers is logged
// and kept as "award_coins.invalid-<unix time>". Claims are process-wide, whichever object took them.
class AwardCoins {
public:
    enum class Outcome { Saved, Refused };

    explicit AwardCoins(std::string dataRoot);

    int take();
    // What became of the coins of the last take().
    void settle(Outcome outcome);

private:
    std::string claim();
    // The coins in one claimed file; the file is held, or kept aside when it holds no numbers.
    int collect(const std::string& claimPath);

    std::string mFolder;
};

} // namespace host
