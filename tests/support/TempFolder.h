// TempFolder: a fresh folder for one test, removed with everything in it afterwards.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace testsupport {

class TempFolder {
public:
    TempFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "popcomb-test-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr)
            throw std::runtime_error("mkdtemp failed");
        mPath = pattern;
    }
    ~TempFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(mPath, ignored);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& path() const { return mPath; }
    std::string operator/(const std::string& name) const { return (mPath / name).string(); }

private:
    std::filesystem::path mPath;
};

inline void writeFile(const std::string& path, std::string_view content) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(content.data(), static_cast<std::streamsize>(content.size()));
}

inline std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Files in `folder` whose names begin with `prefix`.
inline std::vector<std::string> filesStartingWith(const std::filesystem::path& folder,
                                                  const std::string& prefix) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind(prefix, 0) == 0)
            names.push_back(name);
    }
    return names;
}

// A valid MP3 of `frames` silent MPEG-1 Layer III frames (44.1 kHz, 128 kbit/s, stereo):
// 1152 samples each, so frames × 1152 / 44100 seconds long.
inline void writeSilentMp3(const std::string& path, int frames) {
    constexpr size_t kFrameBytes = 417; // 144 × 128000 / 44100, no padding
    std::string frame(kFrameBytes, '\0');
    frame[0] = static_cast<char>(0xFF);
    frame[1] = static_cast<char>(0xFB); // MPEG-1, Layer III, no CRC
    frame[2] = static_cast<char>(0x90); // 128 kbit/s, 44.1 kHz, no padding
    frame[3] = static_cast<char>(0x00); // stereo
    std::string data;
    for (int i = 0; i < frames; ++i)
        data += frame;
    writeFile(path, data);
}

inline double silentMp3Seconds(int frames) {
    return frames * 1152.0 / 44100.0;
}

} // namespace testsupport
