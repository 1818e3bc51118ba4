// LogCapture: collects the log lines written while it lives (for tests).
#include "engine/base/LogCapture.h"

#include "engine/base/Log.h"

namespace engine {

LogCapture::LogCapture() {
    setLogSink([this](const std::string& line) { mLines.push_back(line); });
}

LogCapture::~LogCapture() {
    setLogSink({});
}

bool LogCapture::contains(const std::string& text) const {
    for (const std::string& line : mLines) {
        if (line.find(text) != std::string::npos) {
            return true;
        }
    }
    return false;
}

} // namespace engine
