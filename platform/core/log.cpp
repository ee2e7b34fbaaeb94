/*
 * Sends each log line to stderr, if enabled, and then to the sinks in the order they were added.
 * Sinks, the next id and the stderr flag sit in one process-wide state reached through State(). A
 * LogCapture registers a sink for its lifetime and keeps the lines for Texts and Contains.
 */
#include "platform/core/log.h"

#include <cstdio>
#include <utility>

namespace Platform {
namespace {

struct LogState {
    std::vector<std::pair<Log::SinkId, Log::Sink>> sinks;
    Log::SinkId nextId = 1;
    bool stderrEnabled = true;
};

LogState& State() {
    // Built on first use, so code that logs during static initialisation finds it ready.
    static LogState state;
    return state;
}

}  // namespace

const char* LogLevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Info:
            return "info";
        case LogLevel::Warning:
            return "warning";
        case LogLevel::Error:
            return "error";
    }
    return "?";
}

void Log::Write(LogLevel level, std::string_view text) {
    LogState& state = State();
    if (state.stderrEnabled) {
        // A string_view need not end in a null character, so the precision bounds what is printed.
        std::fprintf(stderr, "[%s] %.*s\n", LogLevelName(level), static_cast<int>(text.size()),
                     text.data());
    }
    // A sink may add or remove sinks; walk a snapshot.
    auto sinks = state.sinks;
    // A sink removed during this walk still gets the current line; one added gets its first line
    // from the next Write.
    for (auto& [id, sink] : sinks) {
        sink(level, text);
    }
}

Log::SinkId Log::AddSink(Sink sink) {
    LogState& state = State();
    // Ids count up from 1 and are not reused on removal, so removing an old id again leaves later
    // sinks alone.
    SinkId id = state.nextId++;
    state.sinks.emplace_back(id, std::move(sink));
    return id;
}

void Log::RemoveSink(SinkId id) {
    auto& sinks = State().sinks;
    std::erase_if(sinks, [id](const auto& entry) { return entry.first == id; });
}

void Log::SetStderrEnabled(bool enabled) {
    State().stderrEnabled = enabled;
}

bool Log::StderrEnabled() {
    return State().stderrEnabled;
}

LogCapture::LogCapture(bool keepStderr) : previousStderr_(Log::StderrEnabled()) {
    sink_ = Log::AddSink([this](LogLevel level, std::string_view text) {
        lines_.push_back(LogLine{level, std::string(text)});
    });
    if (!keepStderr) {
        Log::SetStderrEnabled(false);
    }
}

LogCapture::~LogCapture() {
    // The sink holds `this`, so it goes before lines_ is destroyed. Restoring the saved flag lets
    // nested captures unwind in reverse order.
    Log::RemoveSink(sink_);
    Log::SetStderrEnabled(previousStderr_);
}

std::vector<std::string> LogCapture::Texts(LogLevel level) const {
    std::vector<std::string> out;
    for (const LogLine& line : lines_) {
        if (line.level == level) {
            out.push_back(line.text);
        }
    }
    return out;
}

std::vector<std::string> LogCapture::Texts() const {
    std::vector<std::string> out;
    for (const LogLine& line : lines_) {
        out.push_back(line.text);
    }
    return out;
}

bool LogCapture::Contains(std::string_view fragment) const {
    for (const LogLine& line : lines_) {
        // An empty fragment matches any line, so the result then tells whether anything was
        // captured.
        if (line.text.find(fragment) != std::string::npos) {
            return true;
        }
    }
    return false;
}

}  // namespace Platform
