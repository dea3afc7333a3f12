#pragma once

// What the tests of the core need from the system, the same on POSIX systems
// and on Windows: the environment, the time zone, a file another process holds.

#include <cstdlib>
#include <ctime>
#include <string>

#ifdef _WIN32
#include <windows.h>
// The window's own PostAppMessage and the session's PlaySound, not the
// system's macros of those names.
#undef PostAppMessage
#undef PlaySound
#else
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#endif

namespace temparix::test {

inline void SetEnv(const char* name, const std::string& value) {
#ifdef _WIN32
    _putenv_s(name, value.c_str());
#else
    setenv(name, value.c_str(), 1);
#endif
}

inline void UnsetEnv(const char* name) {
#ifdef _WIN32
    _putenv_s(name, "");
#else
    unsetenv(name);
#endif
}

#ifdef TEST_ADAPTER_DIR
// One of the tests' adapter libraries, by its name without the system's suffix.
inline std::string TestAdapter(const std::string& name) {
#ifdef _WIN32
    return std::string(TEST_ADAPTER_DIR) + "/" + name + ".dll";
#else
    return std::string(TEST_ADAPTER_DIR) + "/" + name + ".so";
#endif
}
#endif

// The variable that names the user's folder for settings, and the one for state.
inline const char* ConfigHomeVariable() {
#ifdef _WIN32
    return "APPDATA";
#else
    return "XDG_CONFIG_HOME";
#endif
}
inline const char* StateHomeVariable() {
#ifdef _WIN32
    return "LOCALAPPDATA";
#else
    return "XDG_STATE_HOME";
#endif
}

// The local time zone from a POSIX TZ value; false where the C library takes
// no rules of summer time from it (Windows), so a test of them cannot run.
inline bool SetTimeZone(const std::string& tz) {
#ifdef _WIN32
    if (tz.find(',') != std::string::npos) return false;
    _putenv_s("TZ", tz.c_str());
    _tzset();
#else
    setenv("TZ", tz.c_str(), 1);
    tzset();
#endif
    return true;
}

// A file held open as another instance's save holds its temporary file: on
// POSIX systems with its lock, on Windows shared for reading only.
class HeldFile {
  public:
    explicit HeldFile(const std::string& path) {
#ifdef _WIN32
        handle_ = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
        held_ = handle_ != INVALID_HANDLE_VALUE;
#else
        fd_ = open(path.c_str(), O_RDONLY);
        held_ = fd_ >= 0 && flock(fd_, LOCK_EX) == 0;
#endif
    }
    ~HeldFile() {
#ifdef _WIN32
        if (handle_ != INVALID_HANDLE_VALUE) CloseHandle(handle_);
#else
        if (fd_ >= 0) close(fd_);
#endif
    }
    HeldFile(const HeldFile&) = delete;
    HeldFile& operator=(const HeldFile&) = delete;
    bool held() const {
        return held_;
    }

  private:
#ifdef _WIN32
    HANDLE handle_ = INVALID_HANDLE_VALUE;
#else
    int fd_ = -1;
#endif
    bool held_ = false;
};

}  // namespace temparix::test
