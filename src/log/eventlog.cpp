#include "log/eventlog.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace temparix {

namespace {

bool MakeDirs(const std::string& dir) {
    struct stat st {};
    if (stat(dir.c_str(), &st) == 0) return S_ISDIR(st.st_mode);
    size_t slash = dir.find_last_of('/');
    if (slash != std::string::npos && slash > 0 && !MakeDirs(dir.substr(0, slash))) return false;
    return mkdir(dir.c_str(), 0700) == 0 || errno == EEXIST;
}

}  // namespace

EventLog::EventLog(std::string programDir, std::string fallbackDir, Clock clock)
    : programDir_(std::move(programDir)),
      fallbackDir_(std::move(fallbackDir)),
      clock_(std::move(clock)) {}

std::string EventLog::DefaultFallbackDir() {
    if (const char* xdg = std::getenv("XDG_STATE_HOME"); xdg && *xdg == '/')
        return std::string(xdg) + "/Temparix";
    const char* home = std::getenv("HOME");
    return std::string(home && *home ? home : ".") + "/.local/state/Temparix";
}

LogStamp EventLog::LocalClock() {
    timespec ts{};
    clock_gettime(CLOCK_REALTIME, &ts);
    tm local{};
    localtime_r(&ts.tv_sec, &local);
    return LogStamp{local.tm_mday,
                    local.tm_mon + 1,
                    local.tm_year + 1900,
                    local.tm_hour,
                    local.tm_min,
                    local.tm_sec,
                    static_cast<int>(ts.tv_nsec / 1000000)};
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
    size_t length = static_cast<size_t>(n) < sizeof line ? static_cast<size_t>(n) : sizeof line - 1;

    if (Append(primaryPath(), line, length)) return;
    if (MakeDirs(fallbackDir_)) Append(fallbackPath(), line, length);
}

std::string EventLog::WrittenPath() const {
    const std::string primary = primaryPath();
    const bool writable = access(primary.c_str(), F_OK) == 0
                              ? access(primary.c_str(), W_OK) == 0
                              : access(programDir_.c_str(), W_OK) == 0;
    return writable ? primary : fallbackPath();
}

bool EventLog::Append(const std::string& path, const char* line, size_t length) {
    int fd = open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    size_t done = 0;
    bool ok = true;
    while (done < length) {
        ssize_t w = write(fd, line + done, length - done);
        if (w < 0) {
            if (errno == EINTR) continue;
            ok = false;
            break;
        }
        done += static_cast<size_t>(w);
    }
    close(fd);
    return ok;
}

}  // namespace temparix
