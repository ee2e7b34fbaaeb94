#pragma once

#include <fmt/format.h>

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace Platform {

enum class LogLevel { Info, Warning, Error };

const char* LogLevelName(LogLevel level);

// The engine log. Lines are UTF-8 and written exactly as given. By default every line goes
// to stderr; sinks receive every line too. Main thread only.
class Log {
  public:
    using Sink = std::function<void(LogLevel, std::string_view)>;
    using SinkId = uint64_t;

    static void Write(LogLevel level, std::string_view text);
    static void Info(std::string_view text) { Write(LogLevel::Info, text); }
    static void Warning(std::string_view text) { Write(LogLevel::Warning, text); }
    static void Error(std::string_view text) { Write(LogLevel::Error, text); }

    template <class... Args>
    static void InfoF(fmt::format_string<Args...> format, Args&&... args) {
        Info(fmt::format(format, std::forward<Args>(args)...));
    }
    template <class... Args>
    static void WarningF(fmt::format_string<Args...> format, Args&&... args) {
        Warning(fmt::format(format, std::forward<Args>(args)...));
    }
    template <class... Args>
    static void ErrorF(fmt::format_string<Args...> format, Args&&... args) {
        Error(fmt::format(format, std::forward<Args>(args)...));
    }

    static SinkId AddSink(Sink sink);
    static void RemoveSink(SinkId id);

    // Turns the default stderr output on or off (sinks are unaffected).
    static void SetStderrEnabled(bool enabled);
    static bool StderrEnabled();
};

struct LogLine {
    LogLevel level;
    std::string text;
};

// Records every line written while it lives; for tests. Silences stderr unless asked not to.
class LogCapture {
  public:
    explicit LogCapture(bool keepStderr = false);
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<LogLine>& lines() const { return lines_; }
    // Texts of the lines of one level, in order.
    std::vector<std::string> Texts(LogLevel level) const;
    std::vector<std::string> Texts() const;
    // True when some line contains `fragment`.
    bool Contains(std::string_view fragment) const;
    void Clear() { lines_.clear(); }

  private:
    std::vector<LogLine> lines_;
    Log::SinkId sink_;
    bool previousStderr_;
};

}  // namespace Platform
