#include <dirent.h>
#include <fcntl.h>
#include <minizip/unzip.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "setup/setupfiles.h"

namespace temparix::setup {

bool MakeFolder(const std::string& path) {
    if (mkdir(path.c_str(), 0755) == 0) return true;
    struct stat st {};
    return errno == EEXIST && stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool Examine(const std::string& path, bool* link) {
    struct stat st {};
    if (lstat(path.c_str(), &st) != 0) return false;
    if (link) *link = S_ISLNK(st.st_mode);
    return true;
}

void RemoveFile(const std::string& path) {
    unlink(path.c_str());
}

std::string ErrorText(int error) {
    return std::strerror(error);
}

bool IsMissingFolder(int error) {
    return error == ENOENT;
}

int LastError() {
    return errno;
}

int TargetFile::Open(const std::string& path, unsigned mode) {
    Close();
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC,
                        static_cast<mode_t>(mode));
    if (fd < 0) return errno;
    fchmod(fd, static_cast<mode_t>(mode));
    handle_ = fd;
    return 0;
}

bool TargetFile::Write(const void* data, size_t size) {
    return handle_ >= 0 &&
           write(static_cast<int>(handle_), data, size) == static_cast<ssize_t>(size);
}

void TargetFile::Close() {
    if (handle_ >= 0) close(static_cast<int>(handle_));
    handle_ = -1;
}

int64_t AppendLine(const std::string& path, const std::string& line) {
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd < 0) return -1;
    struct stat st {};
    fstat(fd, &st);
    const bool ok = write(fd, line.data(), line.size()) == static_cast<ssize_t>(line.size());
    close(fd);
    return ok ? static_cast<int64_t>(st.st_size) : -1;
}

void TruncateTo(const std::string& path, int64_t size) {
    if (truncate(path.c_str(), static_cast<off_t>(size)) != 0) {
        // The list then keeps a line for a file that is not there; deleting it is harmless.
    }
}

void SetModified(const std::string& path, const std::tm& local) {
    std::tm copy = local;
    copy.tm_isdst = -1;  // the entry's time is local time
    const time_t when = mktime(&copy);
    if (when == static_cast<time_t>(-1)) return;
    timespec times[2];
    times[0].tv_sec = 0;
    times[0].tv_nsec = UTIME_OMIT;  // the last access stays as it is
    times[1].tv_sec = when;
    times[1].tv_nsec = 0;
    utimensat(AT_FDCWD, path.c_str(), times, AT_SYMLINK_NOFOLLOW);
}

int CopyTail(const std::string& from, int64_t offset, const std::string& to, unsigned mode) {
    const int in = open(from.c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0) return errno;
    if (lseek(in, static_cast<off_t>(offset), SEEK_SET) < 0) {
        const int error = errno;
        close(in);
        return error;
    }
    TargetFile out;
    int error = out.Open(to, mode);
    char block[1024];
    ssize_t got = 0;
    while (error == 0 && (got = read(in, block, sizeof block)) > 0)
        if (!out.Write(block, static_cast<size_t>(got))) error = errno;
    if (error == 0 && got < 0) error = errno;
    close(in);
    return error;
}

std::vector<FolderEntry> ListFolder(const std::string& path) {
    std::vector<FolderEntry> entries;
    DIR* dir = opendir(path.c_str());
    if (!dir) return entries;
    while (dirent* entry = readdir(dir)) {
        const std::string name = entry->d_name;
        if (name == "." || name == "..") continue;
        struct stat st {};
        if (lstat((path + "/" + name).c_str(), &st) != 0) continue;
        entries.push_back({name, S_ISREG(st.st_mode), S_ISDIR(st.st_mode)});
    }
    closedir(dir);
    return entries;
}

void RemoveFolder(const std::string& path) {
    rmdir(path.c_str());
}

void* OpenZip(const std::string& path) {
    return unzOpen64(path.c_str());
}

}  // namespace temparix::setup
