// Shared set-up of the tests on the program's real start-up path with the generated resources.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "app/GameType.h"
#include "engine/testing/HeadlessHarness.h"
#include "game/shell_fixture.h"

class Game;

namespace shelltest {

// A fresh data root and the generated resources; the caches are emptied and the start level set
// back afterwards. Skipped when `neededLevel` (under the resources) was not generated.
class RealLevelTest : public ::testing::Test {
protected:
    RealLevelTest(const char* dataTag, const char* neededLevel, int wide = 720, int high = 1280);

    void SetUp() override;
    void TearDown() override;

    // The program started into the level and stepped until its board waits for the first shot;
    // null when it does not within `frames`.
    Game* openReadyLevel(GameType type, int level, int frames = 3000);
    // A file of that name in the build folder, for a person to look at.
    static std::string picture(const std::string& name);

    TempDir data;
    engine::testing::HeadlessHarness harness;

private:
    std::string mNeededLevel;
};

} // namespace shelltest
