// libFuzzer target: the sprite-sheet plist reader must reject any input cleanly.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/textures/SpriteSheetPlist.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string error;
    auto sheet = engine::SpriteSheetPlist::parse(reinterpret_cast<const char*>(data), size, &error);
    if (sheet) {
        for (const auto& frame : sheet->frames) {
            if (frame.width < 0 || frame.height < 0 || frame.sourceWidth < 0 || frame.sourceHeight < 0) {
                __builtin_trap();
            }
            // A frame stored as its parts has exactly one place per part.
            if (!frame.partOrigins.empty() && frame.partOrigins.size() != frame.parts.size()) {
                __builtin_trap();
            }
        }
    }
    return 0;
}
