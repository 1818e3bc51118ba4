// InputScript: parsing the input script.
#include "host/common/InputScript.h"

#include "engine/base/Excerpt.h"

#include "engine/director/Director.h"
#include "engine/director/EventDispatcher.h"
#include "engine/platform/WholeFile.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <iterator>
#include <locale>
#include <optional>
#include <sstream>

namespace host {
namespace {

using engine::Excerpt;

// Reads a text of timed touches and key presses into a list sorted by frame, then plays it into
// the engine one frame at a time. InputScript::load reads the file and hands its text to parse(),
// which splits each line into words and lets parseWords() turn them into an event or a reason for
// refusal. wholeNumber() and decimal() accept a word only when the number fills it. The frame
// loop's side is deliverAt(), which looks up a frame's events with eventsAt() and relies on the
// order parse() established.
std::optional<long> wholeNumber(const std::string& text) {
    long value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || text.empty())
        return std::nullopt;
    return value;
}

// A decimal in the C locale's notation, the whole word. (Not from_chars: the web's C++ library
// has no floating-point from_chars.)
std::optional<float> decimal(const std::string& text) {
    std::istringstream in(text);
    // A new stream takes the global locale, under which the decimal point could be a comma; the
    // classic one keeps "1.5" readable everywhere.
    in.imbue(std::locale::classic());
    float value = 0.0f;
    in >> value;
    // fail() has to be tested before peek(): reading up to the last digit already sets the
    // end-of-file state, and peek() then sets the fail state too. The peek refuses leftovers, such
    // as the 'x' in "1.5x".
    if (in.fail() || in.peek() != std::char_traits<char>::eof())
        return std::nullopt;
    return value;
}

// One event from the words of a line, or the reason it is not one.
std::variant<InputEvent, std::string> parseWords(const std::vector<std::string>& words) {
    if (words.size() < 2)
        return std::string("expected FRAME and an event");
    const auto frame = wholeNumber(words[0]);
    if (!frame || *frame < 0)
        return Excerpt::quote(words[0]) + " is not a frame number";

    const std::string& verb = words[1];
    if (verb == "key") {
        if (words.size() != 3 || words[2] != "back")
            return std::string("expected \"key back\"");
        // The coordinates keep their defaults; deliverAt() does not use them for a key.
        return InputEvent{*frame, InputEvent::Type::KeyBack};
    }
    InputEvent::Type type;
    if (verb == "down") {
        type = InputEvent::Type::Down;
    } else if (verb == "move") {
        type = InputEvent::Type::Move;
    } else if (verb == "up") {
        type = InputEvent::Type::Up;
    } else {
        return "unknown event " + Excerpt::quote(verb) + " (down, move, up or key)";
    }
    if (words.size() != 4)
        return "expected \"" + Excerpt::cut(verb) + " X Y\"";
    const auto x = decimal(words[2]);
    const auto y = decimal(words[3]);
    // The order matters: the empty optionals are ruled out before either one is dereferenced.
    if (!x || !y || !std::isfinite(*x) || !std::isfinite(*y))
        return std::string("X and Y must be numbers");
    return InputEvent{*frame, type, *x, *y};
}

} // namespace

std::variant<InputScript, std::string> InputScript::parse(std::string_view text) {
    InputScript script;
    std::istringstream lines{std::string(text)};
    std::string line;
    for (int lineNumber = 1; std::getline(lines, line); ++lineNumber) {
        // Drops the carriage return of a CRLF file so that it does not show up in the quoted line
        // of an error; the word splitting would skip it as white space anyway.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        std::istringstream wordStream(line);
        std::vector<std::string> words{std::istream_iterator<std::string>(wordStream),
                                       std::istream_iterator<std::string>()};
        // Looks at the first word, so an indented '#' also starts a comment. After an event it
        // does not: "10 key back # x" has too many words and is refused.
        if (words.empty() || words.front().front() == '#')
            continue;

        auto event = parseWords(words);
        if (auto* error = std::get_if<std::string>(&event)) {
            return "line " + std::to_string(lineNumber) + ": " + Excerpt::quote(line) + ": " + *error;
        }
        script.mEvents.push_back(std::get<InputEvent>(event));
    }
    // The lines may come in any frame order, but eventsAt() searches by halves and needs them
    // sorted. Stability keeps a "down" ahead of an "up" written below it for the same frame.
    std::stable_sort(script.mEvents.begin(), script.mEvents.end(),
                     [](const InputEvent& a, const InputEvent& b) { return a.frame < b.frame; });
    return script;
}

std::variant<InputScript, std::string> InputScript::load(const std::string& path) {
    const engine::WholeFile::Result file = engine::WholeFile::read(path);
    if (!file.ok())
        return "cannot read the input script \"" + path + "\": " + file.failure;
    auto parsed = parse(file.data);
    if (auto* error = std::get_if<std::string>(&parsed))
        return path + ": " + *error;
    return parsed;
}

std::vector<InputEvent> InputScript::eventsAt(long frame) const {
    // Finds the first event not before the frame; the loop below then stops at the first event of
    // a later one. A frame without events gives an empty list.
    const auto first = std::lower_bound(mEvents.begin(), mEvents.end(), frame,
                                        [](const InputEvent& event, long f) { return event.frame < f; });
    std::vector<InputEvent> events;
    for (auto it = first; it != mEvents.end() && it->frame == frame; ++it)
        events.push_back(*it);
    return events;
}

// Keeps no record of what was delivered: a frame that is skipped loses its events, and one asked
// for twice gets them twice.
void InputScript::deliverAt(long frame) const {
    engine::EventDispatcher* dispatcher = engine::Director::getInstance()->getEventDispatcher();
    for (const InputEvent& event : eventsAt(frame)) {
        const engine::Vec2 point{event.x, event.y};
        switch (event.type) {
        case InputEvent::Type::Down:
            dispatcher->dispatchTouch(engine::TouchPhase::Began, 0, point);
            break;
        case InputEvent::Type::Move:
            dispatcher->dispatchTouch(engine::TouchPhase::Moved, 0, point);
            break;
        case InputEvent::Type::Up:
            dispatcher->dispatchTouch(engine::TouchPhase::Ended, 0, point);
            break;
        case InputEvent::Type::KeyBack:
            // One script line is a full key stroke, pressed and released within the same frame.
            dispatcher->dispatchKey(engine::KeyCode::Back, true);
            dispatcher->dispatchKey(engine::KeyCode::Back, false);
            break;
        }
    }
}

} // namespace host
