// The engine's printf-style log: one line per call, to stderr or to a sink set by tests.
#pragma once

#include <functional>
#include <string>

namespace engine {

// Formats like printf and writes one line (a trailing newline is added when missing).
void log(const char* fmt, ...) __attribute__((format(printf, 1, 2)));

// Routes every log line (without its newline) to `sink`; an empty function restores stderr.
void setLogSink(std::function<void(const std::string&)> sink);

}  // namespace engine
