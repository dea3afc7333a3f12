/*
 * Keeps the journal on disk through Linux and POSIX calls: CreateMapped writes a file, reserves
 * its room and maps it, and the caller then stores into the mapped bytes. Those stores reach the
 * disk for certain only after Sync; Grow enlarges the room and Close ends the mapping. For a
 * compacted journal, a fresh file is made beside the current one, Replace renames it into place,
 * and SyncFolder makes that rename last. Failing calls that report a reason put it in `why`.
 */
#include <fcntl.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>

#include "journal/journaldisk.h"

namespace temparix::journaldisk {
namespace {

// The error is a parameter because posix_fallocate returns its code instead of setting errno.
std::string Said(const std::string& path, int error) {
    return path + ": " + std::strerror(error);
}

// One write may take only part of the bytes: if 60 of 100 go out, the next call starts at offset
// 60 with 40 left. An interrupted call is repeated.
bool WriteAll(int fd, const std::string& bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

}  // namespace

bool MakePrivateFolders(const std::string& folder, std::string& why) {
    // Starts at 1 so a leading slash does not yield an empty name: "/a/b" makes "/a", then "/a/b".
    for (size_t at = 1; at <= folder.size(); ++at) {
        if (at != folder.size() && folder[at] != '/') continue;
        const std::string part = folder.substr(0, at);
        if (mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) {
            why = Said(part, errno);
            return false;
        }
    }
    // EEXIST is also what mkdir says of a plain file, so the last part still has to prove a
    // folder.
    struct stat st {};
    if (stat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
        why = Said(folder, ENOTDIR);
        return false;
    }
    // Another user could plant links where the journal and its copies go.
    if (st.st_uid != geteuid()) {
        why = folder + ": the folder is not the user's own";
        return false;
    }
    if (st.st_mode & (S_IWGRP | S_IWOTH)) {
        why = folder + ": others can write into the folder";
        return false;
    }
    return true;
}

void SyncFolder(const std::string& folder) {
    const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    fsync(fd);
    close(fd);
}

Handle TakeLock(const std::string& path, bool& busy, std::string& why) {
    busy = false;
    // O_CLOEXEC keeps a child program from inheriting the descriptor, which would hold the lock
    // after this process lets go.
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) {
        why = Said(path, errno);
        return kNone;
    }
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        busy = true;
        ::close(fd);
        return kNone;
    }
    // The lock lasts as long as this descriptor is open, so the caller keeps it until Let.
    return fd;
}

void Let(Handle lock) {
    ::close(static_cast<int>(lock));
}

std::optional<std::string> ReadWhole(const std::string& path, bool& missing, std::string& why) {
    missing = false;
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        // `why` is filled for a missing file too; `missing` tells the two cases apart. An empty
        // file gives an empty string, not nullopt.
        missing = errno == ENOENT;
        why = Said(path, errno);
        return std::nullopt;
    }
    std::string bytes;
    char buffer[65536];
    for (;;) {
        const ssize_t n = read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            why = Said(path, errno);
            ::close(fd);
            return std::nullopt;
        }
        if (n == 0) break;
        bytes.append(buffer, static_cast<size_t>(n));
    }
    ::close(fd);
    return bytes;
}

bool CreateMapped(const std::string& path, const std::string& bytes, size_t size, Mapping& out,
                  std::string& why) {
    // A file of its own, never through a link planted there: whatever the
    // name holds goes first, and the new file is made or nothing is.
    if (unlink(path.c_str()) != 0 && errno != ENOENT) {
        why = Said(path, errno);
        return false;
    }
    const int fd = open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) {
        why = Said(path, errno);
        return false;
    }
    // The blocks are reserved before mapping, since a store into a page the full disk has no room
    // for would raise SIGBUS instead of returning an error.
    int error = 0;
    if (!WriteAll(fd, bytes))
        error = errno ? errno : EIO;
    else if (int e = posix_fallocate(fd, 0, static_cast<off_t>(size)); e != 0)
        error = e;
    else if (fdatasync(fd) != 0)
        error = errno;
    void* m = MAP_FAILED;
    if (error == 0) {
        m = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
        if (m == MAP_FAILED) error = errno;
    }
    if (error != 0) {
        why = Said(path, error);
        close(fd);
        unlink(path.c_str());
        return false;
    }
    // The descriptor goes to `out` still open, because Sync, Grow and Close work through it.
    out = {fd, kNone, static_cast<char*>(m), size};
    return true;
}

bool Grow(const std::string& path, Mapping& m, size_t size, std::string& why) {
    if (int e = posix_fallocate(static_cast<int>(m.file), 0, static_cast<off_t>(size)); e != 0) {
        why = Said(path, e);
        return false;
    }
    // Should this fail, the old mapping and its size stay valid. Once it succeeds, pointers into
    // the old data must not be used.
    void* moved = mremap(m.data, m.size, size, MREMAP_MAYMOVE);
    if (moved == MAP_FAILED) {
        why = Said(path, errno);
        return false;
    }
    m.data = static_cast<char*>(moved);
    m.size = size;
    return true;
}

bool Sync(const std::string& path, const Mapping& m, std::string& why) {
    // The mapping's pages are the file's: writing them out is the file's sync.
    if (m.file == kNone || fdatasync(static_cast<int>(m.file)) == 0) return true;
    why = Said(path, errno);
    return false;
}

void Close(Mapping& m, std::optional<size_t> keep) {
    if (m.data) munmap(m.data, m.size);
    if (m.file != kNone) {
        const int fd = static_cast<int>(m.file);
        // The cut comes after munmap, so no mapped page is left beyond the file's new end.
        if (keep && ftruncate(fd, static_cast<off_t>(*keep)) == 0) fdatasync(fd);
        ::close(fd);
    }
    // Cleared fields make a second Close harmless.
    m = {};
}

bool Replace(const std::string& fresh, const std::string& path, Mapping& current,
             std::string& why) {
    if (rename(fresh.c_str(), path.c_str()) != 0) {
        why = Said(path, errno);
        return false;
    }
    // The old file has lost its name but lives until its mapping and descriptor go; ending it only
    // after the rename keeps `current` usable on failure.
    Close(current);
    return true;
}

void Remove(const std::string& path) {
    unlink(path.c_str());
}

std::string BootId() {
    std::ifstream in("/proc/sys/kernel/random/boot_id");
    std::string id;
    std::getline(in, id);
    return id;
}

int64_t WallNanoseconds() {
    timespec ts{};
    clock_gettime(CLOCK_REALTIME, &ts);
    // Widened before multiplying: 2 s and 5 ns give 2000000005.
    return int64_t{ts.tv_sec} * 1000000000 + ts.tv_nsec;
}

std::string DefaultFolder() {
    const char* state = std::getenv("XDG_STATE_HOME");
    // A relative XDG_STATE_HOME is passed over, as the result would depend on the working
    // directory.
    if (state && state[0] == '/') return std::string(state) + "/Temparix";
    const char* home = std::getenv("HOME");
    return std::string(home && home[0] ? home : "/tmp") + "/.local/state/Temparix";
}

}  // namespace temparix::journaldisk
