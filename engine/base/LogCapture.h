// LogCapture: collects the log lines written while it lives (for tests).
#pragma once

#include <string>
#include <vector>

namespace engine {

// Installs itself as the log sink; the destructor restores stderr. Captures do not nest.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<std::string>& lines() const { return mLines; }
    // True when any captured line contains `text`.
    bool contains(const std::string& text) const;
    void clear() { mLines.clear(); }

private:
    std::vector<std::string> mLines;
};

} // namespace engine
