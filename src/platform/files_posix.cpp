// Replacing, appending and cleaning up on a POSIX system.

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <ctime>

#include "platform/files.h"

namespace temparix {

int ReplaceFileContents(const std::string& path, const std::string& contents) {
    const std::string folder = FolderOf(path);
    if (!MakeFolders(folder)) return errno;
    // The temporary lies in the target's own folder because rename cannot move a file across file
    // systems. mkstemp writes the six characters over the X's in place.
    std::string temporary = path + ".XXXXXX";
    const int fd = mkstemp(temporary.data());
    if (fd < 0) return errno;
    // Held until the file has its name: RemoveStaleTemporaries leaves it alone.
    flock(fd, LOCK_EX);
    size_t done = 0;
    int error = 0;
    // write may take fewer bytes than offered, so the loop goes on from what was taken; an
    // interrupted call is simply repeated.
    while (done < contents.size()) {
        const ssize_t n = write(fd, contents.data() + done, contents.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            error = errno;
            break;
        }
        done += static_cast<size_t>(n);
    }
    // The contents must be on the disk before the name changes, or a crash could leave the new
    // name on an incomplete file.
    if (!error && fsync(fd) != 0) error = errno;
    if (!error && std::rename(temporary.c_str(), path.c_str()) != 0) error = errno;
    // Closing also gives up the lock, which is why it follows the rename. An earlier error is kept
    // over one from close.
    if (close(fd) != 0 && !error) error = errno;
    if (error) {
        unlink(temporary.c_str());
        return error;
    }
    // The rename itself made durable.
    const int dfd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // A folder that cannot be opened or synced is not reported, as the new contents are already in
    // place.
    if (dfd >= 0) {
        fsync(dfd);
        close(dfd);
    }
    return 0;
}

int RemoveStaleTemporaries(const std::string& path) {
    const std::string folder = FolderOf(path);
    // For "settings.ini" the prefix has 13 characters, so only names of 19 characters are
    // considered.
    const std::string prefix = NameOf(path) + ".";
    DIR* dir = opendir(folder.c_str());
    if (!dir) return 0;
    int removed = 0;
    const time_t now = time(nullptr);
    while (dirent* entry = readdir(dir)) {
        const std::string name = entry->d_name;
        // Only what mkstemp makes of the name: six letters or digits.
        if (name.size() != prefix.size() + 6 || name.compare(0, prefix.size(), prefix) != 0)
            continue;
        bool temporary = true;
        for (size_t i = prefix.size(); i < name.size(); ++i)
            temporary &= std::isalnum(static_cast<unsigned char>(name[i])) != 0;
        if (!temporary) continue;
        const std::string file = folder + "/" + name;
        // O_NOFOLLOW makes the open fail on a symbolic link, which is then skipped.
        const int fd = open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
        if (fd < 0) continue;
        // The tests run from left to right: the lock is tried only on a regular file last changed
        // more than 5 seconds ago, and the file is removed only with the lock held. One changed
        // exactly 5 seconds ago stays.
        struct stat st {};
        // Another instance's save in progress holds its lock, and a file just
        // made may not have it yet.
        if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_mtime + 5 < now &&
            flock(fd, LOCK_EX | LOCK_NB) == 0 && unlink(file.c_str()) == 0)
            ++removed;
        // This also releases the lock taken above.
        close(fd);
    }
    closedir(dir);
    return removed;
}

bool MoveReplacing(const std::string& from, const std::string& to) {
    return std::rename(from.c_str(), to.c_str()) == 0;
}

int WriteNewPrivateFile(const std::string& path, const std::string& contents) {
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) return errno;
    int error = 0;
    for (size_t done = 0; error == 0 && done < contents.size();) {
        const ssize_t n = write(fd, contents.data() + done, contents.size() - done);
        if (n < 0 && errno == EINTR) continue;
        // A write that takes nothing without an error counts as EIO; otherwise the loop would
        // never end.
        if (n <= 0) error = n < 0 ? errno : EIO;
        if (n > 0) done += static_cast<size_t>(n);
    }
    if (close(fd) != 0 && error == 0) error = errno;
    // O_EXCL guarantees that this call made the file, so removing the partial one cannot destroy
    // an older file.
    if (error != 0) unlink(path.c_str());
    return error;
}

bool AppendToFile(const std::string& path, const char* data, size_t length) {
    // With O_APPEND each write lands at the current end of the file, also when another process has
    // appended in between. A failure midway leaves the part already written.
    const int fd = open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    size_t done = 0;
    bool ok = true;
    while (done < length) {
        const ssize_t w = write(fd, data + done, length - done);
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

bool CanWrite(const std::string& path) {
    return access(path.c_str(), F_OK) == 0 ? access(path.c_str(), W_OK) == 0
                                           : access(FolderOf(path).c_str(), W_OK) == 0;
}

}  // namespace temparix
