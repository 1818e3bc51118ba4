// LevelRecorder: a tap on the event dispatcher writes every live touch and back key of the level.
#include "replay/LevelRecorder.h"

#include <cmath>
#include <cstdlib>

#include "engine/base/Clock.h"
#include "engine/director/Director.h"
#include "engine/director/EventDispatcher.h"
#include "replay/LevelSetHash.h"
#include "storage/KxConfig.h"

namespace {

// Captures a level's starting state and its live input, and keeps the latest recorded win for
// sharing. The calls follow the level: levelBuilding resets the recording, levelEntered starts the
// frame count and the taps, and levelWon or levelLeft removes the taps. Each event is stamped with
// the frame count since entry, so playback can deliver it at the same step. Two file-wide values
// carry the state: the recording in progress, and a copy of the last recorded win that outlives
// it.
struct Recording {
    ReplayRecord record;
    bool entered = false;
    bool recording = false;
    unsigned long long enteredAt = 0;
};

Recording current;
std::optional<ReplayRecord> win;

engine::Director* director() {
    return engine::Director::getInstance();
}

void record(ReplayEvent::Type type, int touchId, const engine::Vec2& point) {
    ReplayEvent event;
    event.frame = LevelRecorder::levelFrame();
    event.type = type;
    event.touchId = touchId;
    event.x = point.x;
    event.y = point.y;
    current.record.events.push_back(event);
}

ReplayEvent::Type eventType(engine::TouchPhase phase) {
    switch (phase) {
    case engine::TouchPhase::Began:
        return ReplayEvent::Type::Down;
    case engine::TouchPhase::Moved:
        return ReplayEvent::Type::Move;
    case engine::TouchPhase::Ended:
        return ReplayEvent::Type::Up;
    case engine::TouchPhase::Cancelled:
        break;
    }
    // Reached by a cancelled touch, which breaks out of the switch.
    return ReplayEvent::Type::Cancel;
}

void startTaps() {
    engine::EventDispatcher* dispatcher = director()->getEventDispatcher();
    dispatcher->setTouchTap([](engine::TouchPhase phase, int id, const engine::Vec2& point) {
        record(eventType(phase), id, point);
        // False lets the event go on to the game, so recording does not change how the level
        // plays; ReplayBar's taps return true to keep it.
        return false;
    });
    // The game acts on the back key's release; a played-back key is pressed and released at once.
    dispatcher->setKeyTap([](engine::KeyCode code, bool pressed) {
        if (code == engine::KeyCode::Back && !pressed) {
            record(ReplayEvent::Type::KeyBack, 0, engine::Vec2{});
        }
        return false;
    });
}

void stopTaps() {
    // The dispatcher's taps may belong to someone else, such as ReplayBar during a watched replay,
    // so they are cleared only if this recorder set them.
    if (!current.recording) {
        return;
    }
    current.recording = false;
    engine::EventDispatcher* dispatcher = director()->getEventDispatcher();
    dispatcher->setTouchTap({});
    dispatcher->setKeyTap({});
}

} // namespace

void LevelRecorder::levelBuilding(GameType world, int level) {
    // Must come before the reset, which clears the flag that stopTaps looks at.
    stopTaps();
    current = Recording{};
    current.record.world = static_cast<int>(world);
    current.record.level = level;
    // Read while the scene is still being built, so a playback that sets this state draws the same
    // random numbers.
    current.record.seed = generatorState();
    current.record.coins = KxConfig::getConfig()->getCoins();
}

void LevelRecorder::levelEntered(bool recordInput, std::optional<uint64_t> clockTicks) {
    current.entered = true;
    current.enteredAt = director()->getTotalFrames();
    // The level clock counts in sixtieths of a second: a time of 10.5 s gives 630 ticks.
    current.record.clockTicks =
        clockTicks ? *clockTicks : static_cast<uint64_t>(std::llround(engine::Clock::now() * 60.0));
    if (recordInput) {
        current.recording = true;
        startTaps();
    }
}

void LevelRecorder::levelWon(int total) {
    // Read first, because stopTaps clears the flag. A win without a recording then returns early
    // and leaves the previous one in place.
    const bool recorded = current.recording;
    stopTaps();
    if (!recorded) {
        return;
    }
    current.record.score = total;
    current.record.levelSetHash = LevelSetHash::current();
    win = current.record;
}

void LevelRecorder::levelLeft() {
    stopTaps();
    current.entered = false;
}

uint32_t LevelRecorder::levelFrame() {
    return current.entered ? static_cast<uint32_t>(director()->getTotalFrames() - current.enteredAt) : 0;
}

time_t LevelRecorder::levelClockSeconds() {
    if (!current.entered) {
        return engine::Clock::nowSeconds();
    }
    // One frame counts as one tick, so the clock follows logic steps and not real time. With a
    // start of 600 ticks, frame 59 gives 659 / 60 = 10 s and frame 60 gives 11 s.
    return static_cast<time_t>((current.record.clockTicks + levelFrame()) / 60);
}

const std::optional<ReplayRecord>& LevelRecorder::lastWin() {
    return win;
}

// seed48 hands back the old state only by setting a new one, so a probe is set to get it and the
// old state is then put back. The words must be copied before the second call, because the
// returned pointer refers to a buffer inside the library that the call overwrites. The first word
// holds the lowest 16 bits: 0x1111, 0x2222, 0x3333 become 0x333322221111.
uint64_t LevelRecorder::generatorState() {
    unsigned short probe[3] = {0, 0, 0};
    const unsigned short* previous = seed48(probe);
    unsigned short state[3] = {previous[0], previous[1], previous[2]};
    seed48(state);
    return static_cast<uint64_t>(state[0]) | (static_cast<uint64_t>(state[1]) << 16) |
           (static_cast<uint64_t>(state[2]) << 32);
}

// Splits the value in the same word order as generatorState packs it; bits above the 48th are
// ignored.
void LevelRecorder::setGeneratorState(uint64_t state) {
    unsigned short words[3] = {static_cast<unsigned short>(state & 0xffff),
                               static_cast<unsigned short>((state >> 16) & 0xffff),
                               static_cast<unsigned short>((state >> 32) & 0xffff)};
    seed48(words);
}
