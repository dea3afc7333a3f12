/*
 * Turns each event into one stamped line and appends it to the log beside the program, or to the
 * fallback folder's when that fails. Nothing is kept between calls but the folders, the clock and
 * the switch.
 */
#include "log/eventlog.h"

#include <cstdio>
#include <ctime>

#include "platform/clocktime.h"
#include "platform/files.h"

namespace temparix {

EventLog::EventLog(std::string programDir, std::string fallbackDir, Clock clock)
    : programDir_(std::move(programDir)),
      fallbackDir_(std::move(fallbackDir)),
      clock_(std::move(clock)) {}

std::string EventLog::DefaultFallbackDir() {
    return UserStateFolder() + "/Temparix";
}

LogStamp EventLog::LocalClock() {
    const WallTime now = WallNow();
    std::tm local{};
    LocalTimeOf(now.seconds, local);
    // tm counts months from 0 and years from 1900, so 0 and 125 become 1 and 2025.
    return LogStamp{local.tm_mday,
                    local.tm_mon + 1,
                    local.tm_year + 1900,
                    local.tm_hour,
                    local.tm_min,
                    local.tm_sec,
                    static_cast<int>(now.nanoseconds / 1000000)};
}

void EventLog::LogEvent(const char* format, ...) {
    if (!enabled_) return;
    va_list args;
    va_start(args, format);
    LogEventV(format, args);
    va_end(args);
}

void EventLog::LogEventV(const char* format, va_list args) {
    if (!enabled_) return;
    char message[kMessageSize];
    std::vsnprintf(message, sizeof message, format, args);  // cuts what does not fit

    const LogStamp t = clock_();
    char line[kMessageSize + 64];
    int n = std::snprintf(line, sizeof line, "%02d.%02d.%04d %02d:%02d:%02d,%03d: %s\r\n", t.day,
                          t.month, t.year, t.hour, t.minute, t.second, t.millisecond, message);
    if (n < 0) return;
    // snprintf returns the length it wanted, not what it wrote, so a cut line must be capped to
    // stay inside the buffer.
    size_t length = static_cast<size_t>(n) < sizeof line ? static_cast<size_t>(n) : sizeof line - 1;

    // For a program under /usr/ both paths are the same; the second try then differs in that the
    // folder has been made.
    if (Append(primaryPath(), line, length)) return;
    if (MakeFolders(fallbackDir_)) Append(fallbackPath(), line, length);
}

std::string EventLog::WrittenPath() const {
    const std::string primary = primaryPath();
    return CanWrite(primary) ? primary : fallbackPath();
}

bool EventLog::Append(const std::string& path, const char* line, size_t length) {
    return AppendToFile(path, line, length);
}

}  // namespace temparix
