#include "settings/settingsstore.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

namespace temparix {

namespace {

bool MakeDirs(const std::string& dir) {
    if (dir.empty()) return true;
    struct stat st {};
    if (stat(dir.c_str(), &st) == 0) return S_ISDIR(st.st_mode);
    size_t slash = dir.find_last_of('/');
    if (slash != std::string::npos && slash > 0 && !MakeDirs(dir.substr(0, slash))) return false;
    return mkdir(dir.c_str(), 0700) == 0 || errno == EEXIST;
}

std::string DirOf(const std::string& path) {
    size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string(".") : path.substr(0, slash);
}

// Reads the whole file; nullopt with errno set when it cannot be read.
std::optional<std::string> Slurp(const std::string& path) {
    int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    std::string data;
    char buf[65536];
    while (true) {
        ssize_t n = read(fd, buf, sizeof buf);
        if (n < 0) {
            if (errno == EINTR) continue;
            int saved = errno;
            close(fd);
            errno = saved;
            return std::nullopt;
        }
        if (n == 0) break;
        data.append(buf, static_cast<size_t>(n));
    }
    close(fd);
    return data;
}

}  // namespace

SettingsStore::SettingsStore(std::string path, Reporter report, std::string root)
    : path_(std::move(path)), report_(std::move(report)), root_(std::move(root)) {}

std::string SettingsStore::DefaultPath() {
    std::string base;
    if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && *xdg == '/') {
        base = xdg;
    } else {
        const char* home = std::getenv("HOME");
        base = std::string(home && *home ? home : ".") + "/.config";
    }
    return base + "/Brandolimex/user.reg";
}

RegDocument SettingsStore::Read() {
    std::optional<std::string> text = Slurp(path_);
    if (!text) return RegDocument(root_);
    if (auto hive = RegDocument::Parse(*text, root_)) return std::move(*hive);

    // Not an export: keep it for the user to look at and start afresh.
    std::string aside = path_ + ".bad";
    bool moved = std::rename(path_.c_str(), aside.c_str()) == 0;
    if (!reportedBadFile_ && report_) {
        reportedBadFile_ = true;
        report_(moved ? "The settings file " + path_ + " could not be read. It was moved to " +
                            aside + "; the default settings are used."
                      : "The settings file " + path_ +
                            " could not be read; the default settings are used.");
    }
    return RegDocument(root_);
}

std::optional<std::string> SettingsStore::Write(const RegDocument& hive) {
    const std::string dir = DirOf(path_);
    if (!MakeDirs(dir)) return std::string(std::strerror(errno));

    std::string tmp = path_ + ".XXXXXX";
    int fd = mkstemp(tmp.data());
    if (fd < 0) return std::string(std::strerror(errno));
    // Held until the file has its name: RemoveLeftovers leaves it alone.
    flock(fd, LOCK_EX);
    const std::string text = hive.Serialize();
    size_t done = 0;
    int err = 0;
    while (done < text.size()) {
        ssize_t n = write(fd, text.data() + done, text.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            err = errno;
            break;
        }
        done += static_cast<size_t>(n);
    }
    if (!err && fsync(fd) != 0) err = errno;
    if (!err && std::rename(tmp.c_str(), path_.c_str()) != 0) err = errno;
    if (close(fd) != 0 && !err) err = errno;
    if (err) {
        unlink(tmp.c_str());
        return std::string(std::strerror(err));
    }
    // Make the rename itself durable.
    int dfd = open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd >= 0) {
        fsync(dfd);
        close(dfd);
    }
    return std::nullopt;
}

int SettingsStore::RemoveLeftovers() {
    const std::string dir = DirOf(path_);
    const std::string prefix = path_.substr(path_.find_last_of('/') + 1) + ".";
    DIR* folder = opendir(dir.c_str());
    if (!folder) return 0;
    int removed = 0;
    const time_t now = time(nullptr);
    while (dirent* entry = readdir(folder)) {
        const std::string name = entry->d_name;
        // Only what mkstemp makes of the store's name: six letters or digits.
        if (name.size() != prefix.size() + 6 || name.compare(0, prefix.size(), prefix) != 0)
            continue;
        bool temporary = true;
        for (size_t i = prefix.size(); i < name.size(); ++i)
            temporary &= std::isalnum(static_cast<unsigned char>(name[i])) != 0;
        if (!temporary) continue;
        const std::string path = dir + "/" + name;
        const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
        if (fd < 0) continue;
        struct stat st {};
        // Another instance's save in progress holds its lock, and a file just
        // made may not have it yet.
        if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_mtime + 5 < now &&
            flock(fd, LOCK_EX | LOCK_NB) == 0 && unlink(path.c_str()) == 0)
            ++removed;
        close(fd);
    }
    closedir(folder);
    return removed;
}

LoadResult SettingsStore::LoadSettings(const std::string& keyPath, Settings& settings,
                                       ScreenSize screen) {
    return temparix::LoadSettings(Read(), keyPath, settings, screen);
}

bool SettingsStore::SaveSettings(const std::string& keyPath, const Settings& settings) {
    RegDocument hive = Read();
    temparix::SaveSettings(hive, keyPath, settings);
    if (auto error = Write(hive)) {
        if (report_) {
            char text[1024];
            std::snprintf(text, sizeof text, "Error in writing the Registry (2): %s",
                          error->c_str());
            report_(text);
        }
        return false;
    }
    return true;
}

std::string SettingsStore::LoadLanguage() {
    return temparix::LoadLanguage(Read());
}

void SettingsStore::SaveLanguage(const std::string& language) {
    RegDocument hive = Read();
    hive.WriteString(kVendorKey, "Language", language);
    (void)Write(hive);
}

}  // namespace temparix
