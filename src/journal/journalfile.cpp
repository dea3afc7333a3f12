#include "journal/journalfile.h"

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

namespace temparix {

namespace {

// Room reserved beyond the last record, and when to reserve more.
constexpr size_t kReserveStep = 256 * 1024;
constexpr size_t kReserveLow = 64 * 1024;
// Room at the end of the reserve that only the closing records may use, so a
// full disk still leaves a clean end.
constexpr size_t kCloseRoom = 32 * 1024;
// What waits in memory while the disk has no room; beyond it records are dropped.
constexpr size_t kLongestOverflow = 16 * 1024 * 1024;

std::string SystemText(int error) {
    return std::strerror(error);
}

std::string FolderOf(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

bool MakeFolders(const std::string& folder, std::string& why) {
    for (size_t at = 1; at <= folder.size(); ++at) {
        if (at != folder.size() && folder[at] != '/') continue;
        const std::string part = folder.substr(0, at);
        if (mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) {
            why = part + ": " + SystemText(errno);
            return false;
        }
    }
    struct stat st {};
    if (stat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
        why = folder + ": " + SystemText(ENOTDIR);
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

size_t RoundUp(size_t bytes) {
    return (bytes + kReserveStep - 1) / kReserveStep * kReserveStep;
}

// A new file at `path` holding `bytes`, reserved to `size` and durable;
// mapped for writing. The descriptor, or -1 with `why`.
int CreateMapped(const std::string& path, const std::string& bytes, size_t size, char** map,
                 std::string& why) {
    // A file of its own, never through a link planted there: whatever the
    // name holds goes first, and the new file is made or nothing is.
    if (unlink(path.c_str()) != 0 && errno != ENOENT) {
        why = path + ": " + SystemText(errno);
        return -1;
    }
    const int fd = open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) {
        why = path + ": " + SystemText(errno);
        return -1;
    }
    int error = 0;
    if (!WriteAll(fd, bytes))
        error = errno ? errno : EIO;
    else if (int e = posix_fallocate(fd, 0, static_cast<off_t>(size)); e != 0)
        error = e;
    else if (fdatasync(fd) != 0)
        error = errno;
    if (error == 0) {
        void* m = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
        if (m == MAP_FAILED)
            error = errno;
        else
            *map = static_cast<char*>(m);
    }
    if (error != 0) {
        why = path + ": " + SystemText(error);
        close(fd);
        unlink(path.c_str());
        return -1;
    }
    return fd;
}

// A new file that will not replace the journal after all.
void Abandon(const std::string& path, int fd, char* map, size_t size) {
    munmap(map, size);
    ::close(fd);
    unlink(path.c_str());
}

}  // namespace

std::string CurrentBootId() {
    std::ifstream in("/proc/sys/kernel/random/boot_id");
    std::string id;
    std::getline(in, id);
    return id;
}

int64_t WallNanoseconds() {
    timespec ts{};
    clock_gettime(CLOCK_REALTIME, &ts);
    return int64_t{ts.tv_sec} * 1000000000 + ts.tv_nsec;
}

std::string DefaultJournalFolder() {
    const char* state = std::getenv("XDG_STATE_HOME");
    if (state && state[0] == '/') return std::string(state) + "/Temparix";
    const char* home = std::getenv("HOME");
    return std::string(home && home[0] ? home : "/tmp") + "/.local/state/Temparix";
}

JournalFile::JournalFile(Hooks hooks) : hooks_(std::move(hooks)) {}

JournalFile::~JournalFile() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    if (writer_.joinable()) writer_.join();
    Release();
}

void JournalFile::Release() {
    if (map_) munmap(map_, mapped_);
    map_ = nullptr;
    mapped_ = 0;
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    if (lockFd_ >= 0) ::close(lockFd_);  // lets go of the lock
    lockFd_ = -1;
}

std::optional<std::string> JournalFile::Open(const std::string& path, std::string& why) {
    path_ = path;
    if (!MakeFolders(FolderOf(path), why)) return std::nullopt;
    const std::string lockPath = path + ".lock";
    lockFd_ = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (lockFd_ < 0) {
        why = lockPath + ": " + SystemText(errno);
        return std::nullopt;
    }
    heldElsewhere_ = false;
    if (flock(lockFd_, LOCK_EX | LOCK_NB) != 0) {
        heldElsewhere_ = true;
        why = path + ": in use by another instance";
        ::close(lockFd_);
        lockFd_ = -1;
        return std::nullopt;
    }
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT) return std::string();
        why = path + ": " + SystemText(errno);
        return std::nullopt;
    }
    std::string bytes;
    char buffer[65536];
    for (;;) {
        const ssize_t n = read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            why = path + ": " + SystemText(errno);
            ::close(fd);
            return std::nullopt;
        }
        if (n == 0) break;
        bytes.append(buffer, static_cast<size_t>(n));
    }
    ::close(fd);
    return bytes;
}

bool JournalFile::Begin(const std::vector<JournalRecord>& records, std::string& why) {
    std::string bytes;
    for (const JournalRecord& r : records) bytes += EncodeJournalRecord(r);
    const std::string fresh = path_ + ".new";
    const size_t size = RoundUp(bytes.size() + kReserveStep);
    char* map = nullptr;
    const int fd = CreateMapped(fresh, bytes, size, &map, why);
    if (fd < 0) return false;
    if (rename(fresh.c_str(), path_.c_str()) != 0) {
        why = path_ + ": " + SystemText(errno);
        Abandon(fresh, fd, map, size);
        return false;
    }
    SyncFolder(FolderOf(path_));
    fd_ = fd;
    map_ = map;
    mapped_ = size;
    tail_ = bytes.size();
    writer_ = std::thread([this] { Run(); });
    return true;
}

void JournalFile::Append(const JournalRecord& record, bool urgent) {
    AppendBytes(EncodeJournalRecord(record), urgent);
}

void JournalFile::AppendBytes(const std::string& bytes, bool urgent) {
    AppendBytes(bytes, urgent, false);
}

void JournalFile::AppendBytes(const std::string& bytes, bool urgent, bool closing) {
    bool wake = urgent;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (!map_ || stopping_) return;
        const size_t room = closing || mapped_ <= kCloseRoom ? mapped_ : mapped_ - kCloseRoom;
        if (overflow_.empty() && tail_ + bytes.size() <= room) {
            std::memcpy(map_ + tail_, bytes.data(), bytes.size());
            tail_ += bytes.size();
        } else if (overflow_.size() + bytes.size() <= kLongestOverflow) {
            overflow_ += bytes;
            wake = true;
        } else {
            return;  // the writer has said why already
        }
        ++appended_;
        if (unsynced_++ == 0) {
            firstUnsynced_ = std::chrono::steady_clock::now();
            wake = true;
        }
        if (mapped_ - tail_ < kReserveLow) wake = true;
        if (urgent) urgent_ = true;
    }
    // The writer sleeps until the group is due; it is woken only to start a
    // group, for an urgent record or for more room.
    if (wake) wake_.notify_one();
}

void JournalFile::Compact(const std::vector<JournalRecord>& records) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (!map_ || stopping_) return;
        compaction_ = records;
        compactFrom_ = tail_ + overflow_.size();
        // Durable only once the new file is: Flush waits for it like a record.
        ++appended_;
        if (unsynced_++ == 0) firstUnsynced_ = std::chrono::steady_clock::now();
    }
    wake_.notify_one();
}

void JournalFile::Flush() {
    std::unique_lock<std::mutex> lock(mutex_);
    if (!map_) return;
    const uint64_t target = appended_;
    urgent_ = true;
    wake_.notify_one();
    synced_.wait(lock, [&] { return durable_ >= target || failing_ || !writer_.joinable(); });
}

size_t JournalFile::tail() {
    std::lock_guard<std::mutex> lock(mutex_);
    return tail_ + overflow_.size();
}

void JournalFile::Close(const std::vector<JournalRecord>& records) {
    if (!writer_.joinable()) {
        Release();
        return;
    }
    Compact(records);
    JournalRecord close;
    close.kind = JournalKind::Close;
    close.clock = records.empty() ? JournalClock{} : records.front().clock;
    const std::string closeBytes = EncodeJournalRecord(close);
    AppendBytes(closeBytes, true, true);
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;  // the writer drains everything, then ends
    }
    wake_.notify_all();
    writer_.join();
    // A full disk kept the end from the file (it waited with records that
    // found no room, and no compaction could carry them): the end goes into
    // the room kept for it, so the next start does not ask about a session
    // that ended as it should. What waited has no place on this disk.
    if (!overflow_.empty() && map_ && tail_ + closeBytes.size() <= mapped_) {
        std::memcpy(map_ + tail_, closeBytes.data(), closeBytes.size());
        tail_ += closeBytes.size();
        overflow_.clear();
        msync(map_, mapped_, MS_SYNC);
    }
    const size_t length = tail_;
    const bool complete = overflow_.empty();
    if (map_) munmap(map_, mapped_);
    map_ = nullptr;
    // The reserved room goes back; what is left is the session in a few records.
    if (fd_ >= 0 && complete && ftruncate(fd_, static_cast<off_t>(length)) == 0) fdatasync(fd_);
    Release();
}

void JournalFile::Fail(const std::string& why) {
    bool say = false;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        say = !failing_;
        failing_ = true;
    }
    // Said before a Flush waiting for the disk hears of it: whoever flushed
    // finds the failure said already.
    if (say && hooks_.failed) hooks_.failed(why);
    synced_.notify_all();
}

bool JournalFile::Reserve(size_t bytes, std::string& why) {
    // Only this thread changes the file's size and the mapping.
    if (int e = posix_fallocate(fd_, 0, static_cast<off_t>(bytes)); e != 0) {
        why = path_ + ": " + SystemText(e);
        return false;
    }
    std::lock_guard<std::mutex> lock(mutex_);
    void* m = mremap(map_, mapped_, bytes, MREMAP_MAYMOVE);
    if (m == MAP_FAILED) {
        why = path_ + ": " + SystemText(errno);
        return false;
    }
    map_ = static_cast<char*>(m);
    mapped_ = bytes;
    // What waited for room goes in, in order.
    const size_t fits = std::min(overflow_.size(), mapped_ - tail_);
    std::memcpy(map_ + tail_, overflow_.data(), fits);
    tail_ += fits;
    overflow_.erase(0, fits);
    return true;
}

bool JournalFile::ReplaceFile(std::string& why) {
    std::vector<JournalRecord> records;
    size_t from = 0;
    std::string before;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        records = std::move(*compaction_);
        compaction_.reset();
        from = compactFrom_;
        before.assign(map_, std::min(from, tail_));
        if (from > tail_) before.append(overflow_, 0, from - tail_);
    }
    // Commands an input accepted and the clock has not taken yet stay.
    const JournalState old = FoldJournal(ReadJournal(before).records);
    for (const JournalState::Pending& p : old.pending) records.push_back(OfferedRecord(p));
    std::string bytes;
    for (const JournalRecord& r : records) bytes += EncodeJournalRecord(r);

    const std::string fresh = path_ + ".new";
    char* map = nullptr;
    size_t size = RoundUp(bytes.size() + (tail() - std::min(from, tail())) + kReserveStep);
    const int fd = CreateMapped(fresh, bytes, size, &map, why);
    if (fd < 0) return false;
    {
        // What came after the snapshot moves with it; the rename happens
        // before anything more is appended, so no record lands in the old
        // file once the new one is in place.
        std::lock_guard<std::mutex> lock(mutex_);
        std::string after;
        if (from < tail_) after.assign(map_ + from, tail_ - from);
        const size_t fromOverflow = from > tail_ ? from - tail_ : 0;
        if (fromOverflow < overflow_.size()) after.append(overflow_, fromOverflow);
        if (rename(fresh.c_str(), path_.c_str()) != 0) {
            why = path_ + ": " + SystemText(errno);
            Abandon(fresh, fd, map, size);
            return false;
        }
        // What grew beyond the new file's room waits for more, as appends do.
        const size_t fits = std::min(after.size(), size - bytes.size());
        std::memcpy(map + bytes.size(), after.data(), fits);
        munmap(map_, mapped_);
        ::close(fd_);
        fd_ = fd;
        map_ = map;
        mapped_ = size;
        tail_ = bytes.size() + fits;
        overflow_ = after.substr(fits);
        // A compaction asked for meanwhile counts its place in the new file.
        if (compaction_)
            compactFrom_ = bytes.size() + (compactFrom_ > from ? compactFrom_ - from : 0);
        // The records after the snapshot are not durable in the new file yet.
        urgent_ = true;
    }
    SyncFolder(FolderOf(path_));
    return true;
}

void JournalFile::Run() {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        wake_.wait(lock, [&] {
            return stopping_ || compaction_ || unsynced_ > 0 || mapped_ - tail_ < kReserveLow;
        });
        if (!urgent_ && !stopping_ && !compaction_ && unsynced_ > 0) {
            const auto due = firstUnsynced_ + std::chrono::milliseconds(kGroupMilliseconds);
            wake_.wait_until(lock, due, [&] { return urgent_ || stopping_ || compaction_; });
        }
        std::string why;
        if (compaction_) {
            lock.unlock();
            const bool ok = ReplaceFile(why);
            if (!ok) Fail(why);
            lock.lock();
            if (!ok) compaction_.reset();
        }
        if (mapped_ - tail_ < kReserveLow || !overflow_.empty()) {
            const size_t want = RoundUp(tail_ + overflow_.size() + kReserveStep);
            lock.unlock();
            const bool ok = Reserve(want, why);
            if (!ok) Fail(why);
            lock.lock();
            // No room on the disk: tried again after a pause, not in a busy loop.
            if (!ok && !stopping_)
                wake_.wait_for(lock, std::chrono::milliseconds(500), [&] { return stopping_; });
        }
        if (unsynced_ > 0 || urgent_) {
            const uint64_t target = appended_;
            const size_t records = unsynced_;
            const bool complete = overflow_.empty();
            unsynced_ = complete ? 0 : unsynced_;
            urgent_ = false;
            const int fd = fd_;
            lock.unlock();
            const bool ok = fdatasync(fd) == 0;
            const int error = errno;
            if (!ok) Fail(path_ + ": " + SystemText(error));
            if (ok && complete && hooks_.synced) hooks_.synced(records);
            lock.lock();
            if (ok && complete) {
                durable_ = target;
                failing_ = false;
            }
            synced_.notify_all();
        }
        if (stopping_ && !compaction_ && (unsynced_ == 0 || failing_)) break;
    }
    synced_.notify_all();
}

}  // namespace temparix
