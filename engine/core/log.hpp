#pragma once
// Debug, warning and error lines to stderr; tests capture them with Log::Capture.
#include <sstream>
#include <string>
#include <vector>

namespace sextet {

enum class LogLevel { Debug, Warning, Error };

struct LogLine {
    LogLevel level;
    std::string text;
};

class Log {
public:
    // A debug line nobody takes is not even put together, so one on a path of play costs nothing.
    template <class... Args> static void debug(const Args&... args) {
        if (debugWanted()) write(LogLevel::Debug, join(args...));
    }
    template <class... Args> static void warning(const Args&... args) { write(LogLevel::Warning, join(args...)); }
    template <class... Args> static void error(const Args&... args) { write(LogLevel::Error, join(args...)); }

    static void write(LogLevel level, const std::string& text);
    // Debug lines are dropped unless enabled (the app enables them with --verbose).
    static void setDebugEnabled(bool on);
    static void setQuiet(bool on);   // no stderr output; captures still see every line
    static bool debugWanted();       // enabled, or a capture takes debug lines

    // While alive, every line is also recorded here (nesting is allowed; the innermost wins).
    class Capture {
    public:
        // Without debug lines, debug lines are left out (and not put together) while it is the
        // innermost capture.
        explicit Capture(bool debugLines = true);
        ~Capture();
        Capture(const Capture&) = delete;
        Capture& operator=(const Capture&) = delete;
        const std::vector<LogLine>& lines() const { return lines_; }
        bool contains(const std::string& fragment) const;
        int count(LogLevel level) const;
        void clear() { lines_.clear(); }
        bool takesDebugLines() const { return debugLines_; }

    private:
        friend class Log;
        std::vector<LogLine> lines_;
        Capture* previous_ = nullptr;
        bool debugLines_ = true;
    };

    template <class... Args> static std::string join(const Args&... args) {
        std::ostringstream out;
        (out << ... << args);
        return out.str();
    }
};

}  // namespace sextet
