// CapturedLog: collects the engine's log lines while it lives.
#pragma once

#include <string>
#include <vector>

#include "engine/base/Log.h"

namespace testsupport {

// Takes over the engine's log sink and leaves an empty one behind, not the earlier one, so keep
// just one alive at a time.
class CapturedLog {
public:
    CapturedLog() {
        engine::setLogSink([this](const std::string& line) { mLines.push_back(line); });
    }
    ~CapturedLog() { engine::setLogSink({}); }
    // The sink holds this object's address, so a copy would not receive lines and its destructor
    // would remove the sink.
    CapturedLog(const CapturedLog&) = delete;
    CapturedLog& operator=(const CapturedLog&) = delete;

    const std::vector<std::string>& lines() const { return mLines; }
    bool contains(const std::string& text) const {
        for (const std::string& line : mLines) {
            if (line.find(text) != std::string::npos)
                return true;
        }
        return false;
    }

private:
    std::vector<std::string> mLines;
};

} // namespace testsupport
