// ReplaySession: the sandbox around a watched replay or a challenge, the playback of the recorded
// input, and the way back to the player's own game.
#include "replay/ReplaySession.h"

#include <optional>

#include "app/Game.h"
#include "app/SceneFlow.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/director/EventDispatcher.h"
#include "engine/scene/Scene.h"
#include "platform/CrossUtil.h"
#include "replay/LevelRecorder.h"
#include "replay/LevelSetHash.h"
#include "replay/NoticeLine.h"
#include "replay/ReplayBar.h"
#include "replay/ReplayLink.h"
#include "storage/DBUtil.h"
#include "storage/KxConfig.h"

namespace {

// Keeps the one running replay session and steers the game through it. open decodes a link, stores
// its record and opens the sandbox; the play scene's hooks then set the level's start, attach the
// playback and the bar, and detach them when the level is left. startChallenge keeps the same
// record and sandbox and changes only the mode, and finish undoes everything. All of it works on
// the single `session` object below, whose mode tells the hooks whether the record counts at all.
struct Session {
    ReplaySession::Mode mode = ReplaySession::Mode::None;
    ReplayRecord record;
    size_t nextEvent = 0;
    ReplayBar* bar = nullptr;
};

Session session;

engine::Director* director() {
    return engine::Director::getInstance();
}

// KeyBack has no touch phase and would fall through to Cancelled; deliverRecordedInput sorts key
// events out before calling this.
engine::TouchPhase phaseOf(ReplayEvent::Type type) {
    switch (type) {
    case ReplayEvent::Type::Down:
        return engine::TouchPhase::Began;
    case ReplayEvent::Type::Move:
        return engine::TouchPhase::Moved;
    case ReplayEvent::Type::Up:
        return engine::TouchPhase::Ended;
    default:
        break;
    }
    return engine::TouchPhase::Cancelled;
}

// Hands the game the recorded input of the current level frame, before the frame's logic runs.
void deliverRecordedInput() {
    engine::EventDispatcher* dispatcher = director()->getEventDispatcher();
    const uint32_t frame = LevelRecorder::levelFrame();
    const std::vector<ReplayEvent>& events = session.record.events;
    // Takes every event up to and including this frame, so several in one frame arrive together in
    // their recorded order.
    while (session.nextEvent < events.size() && events[session.nextEvent].frame <= frame) {
        // The event is copied and the index moved on before delivery. Should the input end the
        // session, finish empties the record in place: the copy stays valid and the loop finds no
        // more events.
        const ReplayEvent event = events[session.nextEvent++];
        if (event.type == ReplayEvent::Type::KeyBack) {
            // The record holds one event for the key, so press and release are delivered together.
            dispatcher->deliverKey(engine::KeyCode::Back, true);
            dispatcher->deliverKey(engine::KeyCode::Back, false);
        } else {
            dispatcher->deliverTouch(phaseOf(event.type), event.touchId, engine::Vec2{event.x, event.y});
        }
    }
}

// Each of these three switches has its counterpart in finish; one added here must be undone there.
void openSandbox() {
    KxConfig::getConfig()->openSandbox();
    DBUtil::setScratch(true);
    CrossUtil::setQuiet(true);
}

bool isSessionLevel(GameType world, int level) {
    // The mode has to be tested: an idle session holds a default record with world 1 and level 1,
    // which would match the player's own first level.
    return session.mode != ReplaySession::Mode::None && static_cast<int>(world) == session.record.world &&
           level == session.record.level;
}

engine::Scene* menuWithNotice(const char* text) {
    engine::log("%s", text);
    engine::Scene* menu = SceneFlow::createMenuScene();
    if (NoticeLine* notice = NoticeLine::create(text)) {
        menu->addChild(notice, NoticeLine::kZOrder);
    }
    return menu;
}

} // namespace

ReplaySession::Mode ReplaySession::mode() {
    return session.mode;
}

const ReplayRecord& ReplaySession::record() {
    return session.record;
}

engine::Scene* ReplaySession::open(std::string_view link) {
    // Ends any earlier session first, so the sandbox is never opened twice and a bad link leaves
    // no session behind.
    finish();
    auto decoded = ReplayLink::decode(link, LevelSetHash::current());
    if (const auto* fault = std::get_if<ReplayLink::Fault>(&decoded)) {
        return menuWithNotice(ReplayLink::message(*fault));
    }
    session.record = std::move(std::get<ReplayRecord>(decoded));
    session.mode = Mode::Watching;
    openSandbox();
    engine::log("replay: world %d level %d, %zu events, score %d", session.record.world, session.record.level,
                session.record.events.size(), session.record.score);
    // The decoder lets only worlds 1 and 2 through, so anything but 2 is World1.
    return SceneFlow::createGameLoadingScene(session.record.world == 2 ? World2 : World1,
                                             session.record.level);
}

engine::Scene* ReplaySession::startChallenge() {
    // Without a session there is no record to challenge, so the menu is shown.
    if (session.mode == Mode::None) {
        return SceneFlow::createMenuScene();
    }
    session.mode = Mode::Challenge;
    engine::log("challenge: world %d level %d, to beat %d", session.record.world, session.record.level,
                session.record.score);
    engine::Scene* game = Game::createGame(session.record.world == 2 ? World2 : World1, session.record.level);
    return game != nullptr ? game : SceneFlow::createMenuScene();
}

void ReplaySession::finish() {
    // Makes a repeated call harmless, and keeps the sandbox from being closed when none was
    // opened.
    if (session.mode == Mode::None) {
        return;
    }
    // The playback is unhooked before the record it reads is cleared, and the step scale goes back
    // to 1 so that a replay's speed does not carry over into normal play.
    director()->setBeforeStep({});
    director()->setStepScale(1);
    session = Session{};
    KxConfig::getConfig()->closeSandbox();
    DBUtil::setScratch(false);
    CrossUtil::setQuiet(false);
}

void ReplaySession::levelBuilding(GameType world, int level) {
    if (!isSessionLevel(world, level)) {
        LevelRecorder::levelBuilding(world, level);
        return;
    }
    // Every attempt starts where the sender's did.
    LevelRecorder::setGeneratorState(session.record.seed);
    // An earlier attempt may have spent coins, so the balance is set again for each one, in a
    // challenge as well as in a replay.
    KxConfig::getConfig()->setCoins(session.record.coins);
    LevelRecorder::levelBuilding(world, level);
}

void ReplaySession::levelEntered(Game* game) {
    const bool ours = isSessionLevel(game->getGameType(), game->getLevel());
    const bool watching = ours && session.mode == Mode::Watching;
    // Recording is off only while watching. A challenge is recorded like normal play, but both
    // modes run on the sender's clock; other levels get no clock from here.
    LevelRecorder::levelEntered(!watching,
                                ours ? std::optional<uint64_t>(session.record.clockTicks) : std::nullopt);
    if (!watching) {
        return;
    }
    // Playback starts from the first event each time the level is entered.
    session.nextEvent = 0;
    director()->setBeforeStep(&deliverRecordedInput);
    session.bar = ReplayBar::create();
    if (session.bar != nullptr) {
        game->addChild(session.bar, ReplayBar::kZOrder);
    }
}

void ReplaySession::levelLeft() {
    LevelRecorder::levelLeft();
    director()->setBeforeStep({});
    // The bar was added to the scene being left, so the pointer is dropped with it. Mode and
    // record stay, ready for another attempt at the level.
    session.bar = nullptr;
}

void ReplaySession::levelEnded(int wonWith) {
    if (session.mode != Mode::Watching) {
        return;
    }
    engine::log("replay: ended on %d, the link's total %d", wonWith, session.record.score);
    if (session.bar != nullptr) {
        // Events still left in the record are not played once the end is shown.
        director()->setBeforeStep({});
        session.bar->showEnd();
    }
}

std::string ReplaySession::comparison(int yours) {
    return "You: " + groupedNumber(yours) + " — them: " + groupedNumber(session.record.score);
}

std::string ReplaySession::groupedNumber(int value) {
    std::string digits = std::to_string(value < 0 ? -static_cast<long long>(value) : value);
    // Works from the right, so an insertion does not move the places still to come: 1234567
    // becomes 1234,567 at 4 and 1,234,567 at 1. Stopping at 0 keeps 123 from becoming ",123".
    for (int at = static_cast<int>(digits.size()) - 3; at > 0; at -= 3) {
        digits.insert(static_cast<size_t>(at), ",");
    }
    return value < 0 ? "-" + digits : digits;
}
