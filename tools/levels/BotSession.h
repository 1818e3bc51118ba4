// BotSession: one process's way into the real game without a window: the program's services set up
// on a private data folder, a headless Director, and the start-up and in-game pictures loaded the way
// the game loads them, so that play scenes can then be created one after another.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "engine/testing/HeadlessHarness.h"

class BotSession {
public:
    // `resources`: the generated resource tree (levels, atlases, sounds).
    explicit BotSession(const std::string& resources);
    ~BotSession();
    BotSession(const BotSession&) = delete;
    BotSession& operator=(const BotSession&) = delete;

    // False (with a message on stderr) when the services or the loading screens fail.
    bool start();
    engine::testing::HeadlessHarness& harness() { return *mHarness; }
    // Level files are looked for under `folder` (its levels/world1, levels/world2) before the
    // resource tree; call after start().
    void preferLevelsFrom(const std::string& folder);

private:
    bool stepUntilPlayScene();

    std::string mResources;
    std::filesystem::path mDataFolder;
    std::unique_ptr<engine::testing::HeadlessHarness> mHarness;
};
