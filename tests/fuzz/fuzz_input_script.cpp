// Feeds arbitrary text to the input-script parser: it answers a script or a message, never crashes, and
// a script's events come in frame order with finite positions.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <variant>

#include "host/common/InputScript.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto parsed = host::InputScript::parse(std::string_view(reinterpret_cast<const char*>(data), size));
    const auto* script = std::get_if<host::InputScript>(&parsed);
    if (script == nullptr)
        return 0;
    long last = -1;
    for (const host::InputEvent& event : script->events()) {
        if (event.frame < last || event.frame < 0 || !std::isfinite(event.x) || !std::isfinite(event.y))
            std::abort();
        last = event.frame;
    }
    return 0;
}
