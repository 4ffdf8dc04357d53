#pragma once
// The engine's log: four levels (message, warning, error, caught exception). Nothing here is
// shown to the player. Tests install a sink to read what was logged.

#include <fmt/format.h>

#include <exception>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Message, Warning, Error, Exception };

class Log {
public:
    using Sink = std::function<void(LogLevel, std::string_view)>;

    static void Message(std::string_view text) { write(LogLevel::Message, text); }
    static void Warning(std::string_view text) { write(LogLevel::Warning, text); }
    static void Error(std::string_view text) { write(LogLevel::Error, text); }
    static void Exception(const std::exception& e) { write(LogLevel::Exception, e.what()); }
    static void Exception(std::string_view text) { write(LogLevel::Exception, text); }

    template <class... A>
    static void MessageF(fmt::format_string<A...> f, A&&... a) {
        Message(fmt::format(f, std::forward<A>(a)...));
    }
    template <class... A>
    static void WarningF(fmt::format_string<A...> f, A&&... a) {
        Warning(fmt::format(f, std::forward<A>(a)...));
    }
    template <class... A>
    static void ErrorF(fmt::format_string<A...> f, A&&... a) {
        Error(fmt::format(f, std::forward<A>(a)...));
    }

    // Replaces where lines go (default: stderr, messages only when verbose). Returns the previous sink.
    static Sink SetSink(Sink sink);
    static void SetVerbose(bool verbose);

    static void write(LogLevel level, std::string_view text);
};

// Records every line logged while it lives; restores the previous sink after.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    struct Line {
        LogLevel level;
        std::string text;
    };
    const std::vector<Line>& lines() const { return lines_; }
    int count(LogLevel level) const;
    bool contains(std::string_view fragment) const;
    void clear() { lines_.clear(); }

private:
    std::vector<Line> lines_;
    Log::Sink previous_;
};

}  // namespace engine
