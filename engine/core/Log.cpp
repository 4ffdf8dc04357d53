/*
 * Sends each log line to one process-wide sink, which SetSink swaps and LogCapture borrows for its
 * lifetime. One mutex covers both the swap and the call, so lines from several threads do not
 * interleave.
 */
#include "engine/core/Log.h"

#include <cstdio>
#include <mutex>
#include <vector>

namespace engine {

namespace {
std::mutex g_mutex;  // logging may happen on worker threads
bool g_verbose = false;

const char* prefix(LogLevel level) {
    switch (level) {
        case LogLevel::Message: return "";
        case LogLevel::Warning: return "warning: ";
        case LogLevel::Error: return "error: ";
        case LogLevel::Exception: return "exception: ";
    }
    return "";
}

void defaultSink(LogLevel level, std::string_view text) {
    if (level == LogLevel::Message && !g_verbose) return;
    // The precision is needed because a string_view need not end in a NUL.
    std::fprintf(stderr, "%s%.*s\n", prefix(level), static_cast<int>(text.size()), text.data());
}

Log::Sink& sink() {
    static Log::Sink s = defaultSink;
    return s;
}
}  // namespace

Log::Sink Log::SetSink(Sink s) {
    std::lock_guard lock(g_mutex);
    Sink old = std::move(sink());
    // An empty sink means the default one; calling an empty std::function would throw.
    sink() = s ? std::move(s) : Sink(defaultSink);
    return old;
}

void Log::SetVerbose(bool verbose) { g_verbose = verbose; }

void Log::write(LogLevel level, std::string_view text) {
    // Held while the sink runs, so a sink must not log or call SetSink: the mutex is not
    // recursive.
    std::lock_guard lock(g_mutex);
    sink()(level, text);
}

LogCapture::LogCapture() {
    previous_ = Log::SetSink([this](LogLevel level, std::string_view text) {
        lines_.push_back({level, std::string(text)});
    });
}

// Nested captures must end in reverse order, as each restores the sink it found.
LogCapture::~LogCapture() { Log::SetSink(std::move(previous_)); }

int LogCapture::count(LogLevel level) const {
    int n = 0;
    for (const auto& l : lines_) n += l.level == level;
    return n;
}

bool LogCapture::contains(std::string_view fragment) const {
    for (const auto& l : lines_)
        if (l.text.find(fragment) != std::string::npos) return true;
    return false;
}

}  // namespace engine
