// ReplayRecord: one level as it was played: where it starts from and every input it was given.
#pragma once

#include <cstdint>
#include <vector>

struct ReplayEvent {
    enum class Type : uint8_t { Down, Move, Up, Cancel, KeyBack };
    // Logic steps since the level's scene entered.
    uint32_t frame = 0;
    Type type = Type::Down;
    int touchId = 0;
    // Design points, for touches.
    float x = 0.0f;
    float y = 0.0f;

    bool operator==(const ReplayEvent&) const = default;
};

struct ReplayRecord {
    static constexpr int kFormatVersion = 1;

    uint32_t levelSetHash = 0;
    int world = 1;
    int level = 1;
    // The shared generator's 48-bit state when the level was built.
    uint64_t seed = 0;
    // The level clock at its first step, in 1/60 s since the epoch.
    uint64_t clockTicks = 0;
    // The coin balance the level started with (props and the revive are bought from it).
    int coins = 0;
    // The winning total (score and shot bonus), 0 while the level is not won.
    int score = 0;
    std::vector<ReplayEvent> events;

    bool operator==(const ReplayRecord&) const = default;
};
