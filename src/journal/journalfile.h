#pragma once

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "journal/journal.h"
#include "journal/journaldisk.h"

namespace temparix {

// One journal file, written as the clock works.
//
// Appending copies the record into a shared mapping of the file: no system
// call, and once copied the record survives the process being killed (the
// page cache has it). A writer thread makes it durable with fdatasync in
// groups: at most 10 ms after the first record of a group, at once for a
// record marked urgent. The file is reserved ahead in zeros; the writer
// reserves more before the room runs out. A lock file beside the journal
// keeps a second instance of the program off it.
class JournalFile {
  public:
    struct Hooks {
        // Said once per failing stretch, from the writer thread: why records
        // no longer reach the disk (the clock runs on without them).
        std::function<void(const std::string&)> failed;
        // Each fdatasync with the records it made durable (for measuring).
        std::function<void(size_t records)> synced;
    };

    // The longest time a record waits for its group.
    static constexpr int kGroupMilliseconds = 10;

    explicit JournalFile(Hooks hooks = {});
    ~JournalFile();
    JournalFile(const JournalFile&) = delete;
    JournalFile& operator=(const JournalFile&) = delete;

    // Takes the journal at `path` (its folder made as needed) and its lock.
    // The bytes it holds, for the caller to look at before Begin; nothing on
    // failure, with the reason in `why`.
    std::optional<std::string> Open(const std::string& path, std::string& why);
    // The last Open failed because another instance holds the journal.
    bool heldElsewhere() const { return heldElsewhere_; }
    // Starts the journal afresh with `records` (written to a new file that
    // replaces the old one at once), then the writer thread. False with
    // `why` when the file cannot be written.
    bool Begin(const std::vector<JournalRecord>& records, std::string& why);
    // The journal as it is now becomes `records`, followed by whatever is
    // appended from here on; the old file is replaced on the writer thread.
    // `records` must describe the session as of this call.
    void Compact(const std::vector<JournalRecord>& records);
    // Appends a record; from any thread. `urgent` commits it at once.
    void Append(const JournalRecord& record, bool urgent = false);
    void AppendBytes(const std::string& bytes, bool urgent = false);
    // Waits until everything appended so far is durable (or has failed).
    void Flush();
    // A clean end: compacts to `records`, appends Close, makes it durable,
    // stops the writer and lets go of the file and its lock.
    void Close(const std::vector<JournalRecord>& records);

  private:
    // `closing`: the clean end, which may use the room kept for it.
    void AppendBytes(const std::string& bytes, bool urgent, bool closing);
    // Bytes appended since the journal began, waiting ones included.
    size_t tail();
    void Run();
    bool Reserve(size_t bytes, std::string& why);
    bool ReplaceFile(std::string& why);
    void Fail(const std::string& why);
    void Release();
    // The file as mapped now, and a mapping taken as the file's.
    journaldisk::Mapping Mapped() const;
    void Adopt(const journaldisk::Mapping& m);

    Hooks hooks_;
    std::string path_;
    journaldisk::Handle fd_ = journaldisk::kNone;
    journaldisk::Handle section_ = journaldisk::kNone;
    journaldisk::Handle lock_ = journaldisk::kNone;

    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable synced_;
    char* map_ = nullptr;
    size_t mapped_ = 0;                    // bytes reserved and mapped
    size_t tail_ = 0;                      // bytes written into the mapping
    std::string overflow_;                 // records waiting for room
    uint64_t appended_ = 0, durable_ = 0;  // record counts
    size_t unsynced_ = 0;                  // records since the last fdatasync
    bool urgent_ = false;
    bool stopping_ = false;
    bool failing_ = false;
    bool heldElsewhere_ = false;
    std::optional<std::vector<JournalRecord>> compaction_;
    size_t compactFrom_ = 0;
    std::chrono::steady_clock::time_point firstUnsynced_;
    std::thread writer_;
};

// The boot's id, so a journal can tell a restart of the program from one of
// the machine; empty where the system does not say.
std::string CurrentBootId();
// The wall clock in ns since 1970 UTC.
int64_t WallNanoseconds();
// The journal's folder: $XDG_STATE_HOME/Temparix, else ~/.local/state/Temparix.
std::string DefaultJournalFolder();

}  // namespace temparix
