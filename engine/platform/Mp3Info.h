// Mp3Info: facts about an MP3 file read without playing it.
#pragma once

#include <optional>
#include <string>

namespace engine {

class Mp3Info {
public:
    // The playing time in seconds of the MP3 file at `path` (every frame is scanned, so VBR files
    // measure right); nullopt when the file cannot be opened or holds no MPEG audio.
    static std::optional<double> durationSeconds(const std::string& path);
};

} // namespace engine
