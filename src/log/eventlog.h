#pragma once

#include <atomic>
#include <cstdarg>
#include <functional>
#include <string>

namespace temparix {

// Local date and time of an event, to the millisecond.
struct LogStamp {
    int day, month, year, hour, minute, second, millisecond;
};

// The event log: one time-stamped line per event in "Temparix.log" of the
// program directory, written only while logging is on.
//
// The file is opened, appended and closed for every line, so it can be read,
// moved or deleted at any time while the program runs. When the program
// directory cannot be written (an installed copy under /opt) the line goes to
// the fallback directory instead; only when both fail is it lost, silently.
class EventLog {
  public:
    using Clock = std::function<LogStamp()>;

    static constexpr size_t kMessageSize = 5000;

    explicit EventLog(std::string programDir, std::string fallbackDir = DefaultFallbackDir(),
                      Clock clock = LocalClock);

    // $XDG_STATE_HOME/Temparix, ~/.local/state/Temparix when the variable is unset.
    static std::string DefaultFallbackDir();
    static LogStamp LocalClock();

    void setEnabled(bool on) { enabled_ = on; }
    bool enabled() const { return enabled_; }

#ifdef __MINGW32__
    // C99's formats (%zu), which the build's printf family has on Windows too.
    void LogEvent(const char* format, ...) __attribute__((format(gnu_printf, 2, 3)));
#else
    void LogEvent(const char* format, ...) __attribute__((format(printf, 2, 3)));
#endif
    void LogEventV(const char* format, va_list args);

    // Beside the program, unless the program is installed in the system's
    // own tree (/usr): whoever runs it, that is no place for a user's log.
    std::string primaryPath() const {
        return SystemInstalled(programDir_) ? fallbackPath() : programDir_ + "/Temparix.log";
    }
    static bool SystemInstalled(const std::string& programDir) {
        return programDir.rfind("/usr/", 0) == 0;
    }
    std::string fallbackPath() const {
        return fallbackDir_ + "/Temparix.log";
    }
    // The file the next line would go to: the program folder's when it takes one.
    std::string WrittenPath() const;

  private:
    bool Append(const std::string& path, const char* line, size_t length);

    std::string programDir_;
    std::string fallbackDir_;
    Clock clock_;
    std::atomic<bool> enabled_{false};  // read by inputs' threads too
};

}  // namespace temparix
