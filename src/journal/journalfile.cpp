#include "journal/journalfile.h"

#include <algorithm>
#include <cstring>

#include "journal/journaldisk.h"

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

// 1 and 262144 both give 262144, 262145 gives 524288, and 0 stays 0.
size_t RoundUp(size_t bytes) {
    return (bytes + kReserveStep - 1) / kReserveStep * kReserveStep;
}

std::string FolderOf(const std::string& path) {
    const size_t slash = path.find_last_of("/\\");
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// A new file that will not replace the journal after all.
void Abandon(const std::string& path, journaldisk::Mapping& m) {
    journaldisk::Close(m);
    journaldisk::Remove(path);
}

}  // namespace

std::string CurrentBootId() {
    return journaldisk::BootId();
}

int64_t WallNanoseconds() {
    return journaldisk::WallNanoseconds();
}

std::string DefaultJournalFolder() {
    return journaldisk::DefaultFolder();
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

journaldisk::Mapping JournalFile::Mapped() const {
    return {fd_, section_, map_, mapped_};
}

void JournalFile::Adopt(const journaldisk::Mapping& m) {
    fd_ = m.file;
    section_ = m.section;
    map_ = m.data;
    mapped_ = m.size;
}

void JournalFile::Release() {
    journaldisk::Mapping m = Mapped();
    journaldisk::Close(m);
    Adopt({});
    if (lock_ != journaldisk::kNone) journaldisk::Let(lock_);  // lets go of the lock
    lock_ = journaldisk::kNone;
}

std::optional<std::string> JournalFile::Open(const std::string& path, std::string& why) {
    path_ = path;
    if (!journaldisk::MakePrivateFolders(FolderOf(path), why)) return std::nullopt;
    heldElsewhere_ = false;
    lock_ = journaldisk::TakeLock(path + ".lock", heldElsewhere_, why);
    if (lock_ == journaldisk::kNone) {
        if (heldElsewhere_) why = path + ": in use by another instance";
        return std::nullopt;
    }
    bool missing = false;
    std::optional<std::string> bytes = journaldisk::ReadWhole(path, missing, why);
    if (!bytes && missing) return std::string();
    return bytes;
}

bool JournalFile::Begin(const std::vector<JournalRecord>& records, std::string& why) {
    std::string bytes;
    for (const JournalRecord& r : records) bytes += EncodeJournalRecord(r);
    const std::string fresh = path_ + ".new";
    const size_t size = RoundUp(bytes.size() + kReserveStep);
    journaldisk::Mapping m;
    if (!journaldisk::CreateMapped(fresh, bytes, size, m, why)) return false;
    journaldisk::Mapping none;
    if (!journaldisk::Replace(fresh, path_, none, why)) {
        Abandon(fresh, m);
        return false;
    }
    journaldisk::SyncFolder(FolderOf(path_));
    Adopt(m);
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
        // The position counts the mapping and overflow_ together, so it stays right when Reserve
        // moves bytes from one to the other. A second call before the writer has taken the first
        // replaces it.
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
    // The target is fixed here, so records appended during the wait do not lengthen it. A failing
    // writer ends the wait too, so a return alone does not prove the records durable.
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
        std::string ignored;
        journaldisk::Sync(path_, Mapped(), ignored);
    }
    const size_t length = tail_;
    const bool complete = overflow_.empty();
    // The reserved room goes back; what is left is the session in a few records.
    journaldisk::Mapping m = Mapped();
    journaldisk::Close(m, complete ? std::optional<size_t>(length) : std::nullopt);
    Adopt({});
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
    // Only this thread changes the file's size and the mapping; appends wait
    // while the data may move.
    std::lock_guard<std::mutex> lock(mutex_);
    journaldisk::Mapping m = Mapped();
    if (!journaldisk::Grow(path_, m, bytes, why)) return false;
    Adopt(m);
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

    // What came after the snapshot (in the old file's places, the
    // records waiting for room after them) up to `end`, from `start` on.
    auto recordsBetween = [this](size_t start, size_t end) {
        std::string out;
        if (start < tail_) out.assign(map_ + start, std::min(end, tail_) - start);
        const size_t fromOverflow = start > tail_ ? start - tail_ : 0;
        const size_t toOverflow = end > tail_ ? end - tail_ : 0;
        if (fromOverflow < toOverflow)
            out.append(overflow_, fromOverflow, toOverflow - fromOverflow);
        return out;
    };
    // What follows the snapshot now is copied and made durable in the new
    // file first, without holding the appends up: those records may be
    // durable in the old file already, and a crash after the rename must
    // find them in the new one.
    std::string moved;
    size_t movedTo = 0;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        movedTo = tail_ + overflow_.size();
        moved = recordsBetween(std::min(from, movedTo), movedTo);
    }
    const std::string fresh = path_ + ".new";
    size_t size = RoundUp(bytes.size() + moved.size() + kReserveStep);
    journaldisk::Mapping fresher;
    if (!journaldisk::CreateMapped(fresh, bytes + moved, size, fresher, why)) return false;
    if (!journaldisk::Sync(fresh, fresher, why)) {
        Abandon(fresh, fresher);
        return false;
    }
    char* map = fresher.data;
    {
        // The few records appended meanwhile go in before the rename, and
        // the rename happens before anything more is appended: no record
        // lands in the old file once the new one is in place, and the new
        // one is never seen without what followed the snapshot.
        std::lock_guard<std::mutex> lock(mutex_);
        const std::string late = recordsBetween(movedTo, tail_ + overflow_.size());
        const size_t used = bytes.size() + moved.size();
        const size_t fits = std::min(late.size(), size - used);
        std::memcpy(map + used, late.data(), fits);
        journaldisk::Mapping current = Mapped();
        if (!journaldisk::Replace(fresh, path_, current, why)) {
            Adopt(current);
            Abandon(fresh, fresher);
            return false;
        }
        Adopt(fresher);
        tail_ = used + fits;
        // What grew beyond the new file's room waits for more, as appends do.
        overflow_ = late.substr(fits);
        // A compaction asked for meanwhile counts its place in the new file.
        if (compaction_)
            compactFrom_ = bytes.size() + (compactFrom_ > from ? compactFrom_ - from : 0);
        // The records appended meanwhile are not durable in the new file yet.
        urgent_ = true;
    }
    journaldisk::SyncFolder(FolderOf(path_));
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
            const journaldisk::Mapping mapped = Mapped();
            lock.unlock();
            std::string failure;
            const bool ok = journaldisk::Sync(path_, mapped, failure);
            if (!ok) Fail(failure);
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
