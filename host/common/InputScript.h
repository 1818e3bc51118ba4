// InputScript: scripted touches and keys, replayed at given frames.
#pragma once

#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace host {

struct InputEvent {
    enum class Type { Down, Move, Up, KeyBack };
    long frame;
    Type type;
    float x = 0.0f; // design points, for touches
    float y = 0.0f;
    int finger = 0; // the touch id, for touches
};

// Lines "FRAME down X Y", "FRAME move X Y", "FRAME up X Y" and "FRAME key back"; a touch line may end
// with its finger, 0 (the default) to kFingers - 1. Blank lines and lines starting with '#' are skipped.
// Events are kept in frame order, lines of one frame in order.
class InputScript {
public:
    static constexpr int kFingers = 10;

    // The script, or an error naming the line number and its text.
    static std::variant<InputScript, std::string> parse(std::string_view text);
    static std::variant<InputScript, std::string> load(const std::string& path);

    const std::vector<InputEvent>& events() const { return mEvents; }
    // The events of one frame, in script order.
    std::vector<InputEvent> eventsAt(long frame) const;
    // Hands the events of one frame to the Director's event dispatcher (a touch's finger is its id).
    void deliverAt(long frame) const;

private:
    std::vector<InputEvent> mEvents;
};

} // namespace host
