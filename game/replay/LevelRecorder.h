// LevelRecorder: records the level being played (its starting point and every touch and back key
// it is given) so that a win can be shared and played back exactly.
#pragma once

#include <cstdint>
#include <ctime>
#include <optional>

#include "app/GameType.h"
#include "replay/ReplayRecord.h"

class LevelRecorder {
public:
    // The play scene is being built: keeps the generator's state and the coin balance (before the
    // board draws anything). Any recording in progress is dropped.
    static void levelBuilding(GameType world, int level);
    // The play scene has entered: frames count from here, and live input is recorded when
    // `recordInput` (a watched replay records nothing). `clockTicks`, when given, starts the level
    // clock there instead of at the current time.
    static void levelEntered(bool recordInput, std::optional<uint64_t> clockTicks);
    // The level is won with `total`: the recording ends and becomes the last win.
    static void levelWon(int total);
    // The play scene leaves: the recording ends (a won one stays the last win).
    static void levelLeft();

    // Logic steps since the play scene entered; 0 before.
    static uint32_t levelFrame();
    // The level clock in whole seconds: its start plus the level's frames; the engine's clock
    // while no level runs.
    static time_t levelClockSeconds();
    // The recorded win, if the last level played was won.
    static const std::optional<ReplayRecord>& lastWin();
    // The generator's 48-bit state, read without disturbing it; and set.
    static uint64_t generatorState();
    static void setGeneratorState(uint64_t state);

    LevelRecorder() = delete;
};
