/*
 * Filters log lines and sends them to the innermost capture, to stderr, or to both. Captures form
 * a stack linked through previous_, and logMutex guards that stack while a line is written.
 * Whether debug lines are wanted is mirrored in an atomic, so callers can test it without the lock
 * before building any text.
 */
#include "engine/core/log.hpp"

#include <atomic>
#include <cstdio>
#include <mutex>

namespace sextet {
namespace {
std::mutex logMutex;   // lines may come from advert or loader threads
bool debugEnabled = false;
bool quiet = false;
Log::Capture* activeCapture = nullptr;
std::atomic<bool> debugTaken{false};   // debugEnabled, or the innermost capture takes debug lines

// Call with logMutex held after changing debugEnabled or activeCapture; otherwise debugWanted()
// answers from the old state.
void noteDebugTaken() { debugTaken = debugEnabled || (activeCapture && activeCapture->takesDebugLines()); }

const char* prefix(LogLevel level) {
    switch (level) {
    case LogLevel::Debug: return "debug";
    case LogLevel::Warning: return "warning";
    case LogLevel::Error: return "error";
    }
    return "";
}
}  // namespace

bool Log::debugWanted() { return debugTaken.load(std::memory_order_relaxed); }

void Log::write(LogLevel level, const std::string& text) {
    std::lock_guard lock(logMutex);
    // Recorded before the quiet and debug tests, so a capture can hold a debug line that is not
    // printed.
    if (activeCapture && (level != LogLevel::Debug || activeCapture->debugLines_))
        activeCapture->lines_.push_back({level, text});
    if (quiet || (level == LogLevel::Debug && !debugEnabled)) return;
    std::fprintf(stderr, "[%s] %s\n", prefix(level), text.c_str());
}

void Log::setDebugEnabled(bool on) {
    std::lock_guard lock(logMutex);
    debugEnabled = on;
    noteDebugTaken();
}

void Log::setQuiet(bool on) { quiet = on; }

Log::Capture::Capture(bool debugLines) : debugLines_(debugLines) {
    std::lock_guard lock(logMutex);
    previous_ = activeCapture;
    activeCapture = this;
    noteDebugTaken();
}

Log::Capture::~Capture() {
    std::lock_guard lock(logMutex);
    // Captures must end in reverse order of creation, since this puts back whatever was active
    // when this one began.
    activeCapture = previous_;
    noteDebugTaken();
}

bool Log::Capture::contains(const std::string& fragment) const {
    for (const auto& l : lines_)
        if (l.text.find(fragment) != std::string::npos) return true;
    return false;
}

int Log::Capture::count(LogLevel level) const {
    int n = 0;
    for (const auto& l : lines_) n += l.level == level;
    return n;
}

}  // namespace sextet
