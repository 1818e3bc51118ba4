// AwardCoins: coins a player (or a test) drops into <data root>/award_coins for the game to collect.
#pragma once

#include <string>

namespace host {

// The file holds one or more whole numbers (separated by white space) that are added up. take()
// first renames the file to a claim of its own, so a writer that creates a new award_coins meanwhile
// is collected on the next call, then reads and deletes the claim: each award is reported once.
// A file that is not numbers is logged and kept as "award_coins.invalid-<unix time>".
class AwardCoins {
public:
    explicit AwardCoins(std::string dataRoot);

    int take();

private:
    std::string claim();
    // The coins in one claimed file; the file is deleted or kept aside.
    int collect(const std::string& claimPath);

    std::string mFolder;
};

} // namespace host
