#include "journal/journal.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <zlib.h>

#include <atomic>
#include <csignal>
#include <cstring>
#include <fstream>
#include <mutex>
#include <sstream>
#include <thread>

#include "fakes/tempdir.h"
#include "journal/journalfile.h"

namespace temparix {
namespace {

using test::TempDir;

JournalRecord Begin(double value = 0, bool running = false) {
    JournalRecord r;
    r.kind = JournalKind::Begin;
    r.bootId = "boot-a";
    r.frequency = 1000000000;
    r.profile = "3";
    r.settings.hourDigits = 3;
    r.clock = {running, true, 5000, 1700000000000000000, value, 0};
    return r;
}

JournalRecord Lap(int number, double seconds, double split) {
    JournalRecord r;
    r.kind = JournalKind::Lap;
    r.clock = {true, true, 5000 + number, 1700000000000000000 + number, seconds, seconds};
    r.lap = {number, seconds, split, "000:00:0" + std::to_string(number) + ",00", "00:01,00"};
    return r;
}

JournalRecord Kind(JournalKind kind, bool running = true) {
    JournalRecord r;
    r.kind = kind;
    r.clock = {running, true, 9000, 1700000000000000009, 7.5, 6.0};
    return r;
}

JournalRecord Command(JournalKind kind, uint64_t sequence, int command = 4) {
    JournalRecord r;
    r.kind = kind;
    r.command = {sequence, command};
    r.clock.counter = 8000 + static_cast<int64_t>(sequence);
    return r;
}

std::string Bytes(const std::vector<JournalRecord>& records) {
    std::string out;
    for (const JournalRecord& r : records) out += EncodeJournalRecord(r);
    return out;
}

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Every kind of record reads back as written, and the state they describe
// is the one the session had.
TEST(JournalTest, RecordsReadBackAndFoldIntoTheSession) {
    JournalRecord settings = Kind(JournalKind::Settings);
    settings.settings.hourDigits = 1;
    settings.settings.thousandths = true;
    settings.settings.presetMinutes = 5;
    JournalRecord profile = Kind(JournalKind::Profile);
    profile.profile = "7";
    const std::vector<JournalRecord> records = {Begin(),
                                                Kind(JournalKind::Start),
                                                Lap(1, 1.5, 1.5),
                                                Lap(2, 3.25, 1.75),
                                                Command(JournalKind::Offered, 1),
                                                Command(JournalKind::Offered, 2, 2),
                                                Command(JournalKind::Taken, 1),
                                                settings,
                                                profile,
                                                Kind(JournalKind::Direction, true)};
    const JournalRead read = ReadJournal(Bytes(records));
    EXPECT_EQ(read.damage, "");
    ASSERT_EQ(read.records.size(), records.size());
    EXPECT_EQ(read.records[2].lap, records[2].lap);
    EXPECT_EQ(read.records[0].bootId, "boot-a");
    EXPECT_EQ(read.records[7].settings, settings.settings);

    const JournalState state = FoldJournal(read.records);
    EXPECT_TRUE(state.begun);
    EXPECT_FALSE(state.closed);
    EXPECT_EQ(state.profile, "7");
    EXPECT_EQ(state.settings, settings.settings);
    EXPECT_TRUE(state.clock.running);
    EXPECT_EQ(state.clock.counter, 9000);
    EXPECT_EQ(state.clock.value, 7.5);
    ASSERT_EQ(state.laps.size(), 2u);
    EXPECT_EQ(state.laps[1].split, 1.75);
    EXPECT_EQ(state.lapCounter, 2);
    ASSERT_EQ(state.pending.size(), 1u) << "the second command was never taken";
    EXPECT_EQ(state.pending[0].command.sequence, 2u);
    EXPECT_EQ(state.pending[0].moment.counter, 8002);

    // The record of what a command did takes it too.
    std::vector<JournalRecord> done = records;
    JournalRecord stop = Kind(JournalKind::Stop, false);
    stop.command.sequence = 2;
    done.push_back(stop);
    EXPECT_TRUE(FoldJournal(ReadJournal(Bytes(done)).records).pending.empty());

    // Cleared laps, a clean end.
    std::vector<JournalRecord> more = records;
    more.push_back(Kind(JournalKind::LapsCleared));
    more.push_back(Kind(JournalKind::Close, false));
    const JournalState closed = FoldJournal(ReadJournal(Bytes(more)).records);
    EXPECT_TRUE(closed.closed);
    EXPECT_TRUE(closed.laps.empty());
    EXPECT_EQ(closed.lapCounter, 0);
}

// A snapshot describes the same session in a few records.
TEST(JournalTest, SnapshotDescribesTheSameSession) {
    const std::vector<JournalRecord> records = {
        Begin(2.0, true), Lap(1, 1.5, 1.5), Lap(2, 3.25, 1.75), Command(JournalKind::Offered, 4),
        Kind(JournalKind::Start)};
    const JournalState state = FoldJournal(records);
    const JournalState again = FoldJournal(ReadJournal(Bytes(SnapshotRecords(state))).records);
    EXPECT_EQ(again.laps, state.laps);
    EXPECT_EQ(again.lapCounter, 2);
    EXPECT_EQ(again.clock.value, state.clock.value);
    EXPECT_EQ(again.clock.counter, state.clock.counter);
    EXPECT_EQ(again.profile, "3");
    ASSERT_EQ(again.pending.size(), 1u);
    EXPECT_EQ(again.pending[0].command.sequence, 4u);
}

// Damage of every kind: the longest valid prefix is read, the rest is named.
TEST(JournalTest, DamagedJournalsGiveTheirValidPrefix) {
    const std::vector<JournalRecord> records = {Begin(), Kind(JournalKind::Start), Lap(1, 1.5, 1.5),
                                                Lap(2, 3.25, 1.75)};
    const std::string good = Bytes(records);
    const size_t lastStart = good.size() - EncodeJournalRecord(records.back()).size();

    // Cut at every byte: whole records before the cut, never more.
    for (size_t cut = 0; cut <= good.size(); ++cut) {
        const JournalRead read = ReadJournal(std::string_view(good).substr(0, cut));
        size_t whole = 0, at = 0;
        for (const JournalRecord& r : records) {
            at += EncodeJournalRecord(r).size();
            if (at <= cut) ++whole;
        }
        ASSERT_EQ(read.records.size(), whole) << "cut at " << cut;
    }
    // A flipped bit anywhere in the last record drops that record only.
    for (size_t byte = lastStart; byte < good.size(); ++byte) {
        std::string bad = good;
        bad[byte] = static_cast<char>(bad[byte] ^ 0x10);
        const JournalRead read = ReadJournal(bad);
        ASSERT_EQ(read.records.size(), 3u) << "bit flipped in byte " << byte;
        EXPECT_NE(read.damage, "");
    }
    struct Case {
        const char* name;
        std::string bytes;
        size_t records;
        bool damaged;
    };
    const std::vector<Case> cases = {
        {"empty", "", 0, false},
        {"reserved zeros after the records", good + std::string(4096, '\0'), 4, false},
        {"garbage after the records", good + "garbage!", 4, true},
        {"a size beyond any record", good + std::string("\xff\xff\xff\x7f\0\0\0\0", 8), 4, true},
        {"not a journal at all", "hello, world, this is not a journal file at all....", 0, true},
    };
    for (const Case& c : cases) {
        const JournalRead read = ReadJournal(c.bytes);
        EXPECT_EQ(read.records.size(), c.records) << c.name;
        EXPECT_EQ(!read.damage.empty(), c.damaged) << c.name << ": " << read.damage;
    }
    // Not starting with a Begin: nothing to bring back.
    EXPECT_FALSE(FoldJournal(ReadJournal(Bytes({Lap(1, 1, 1)})).records).begun);
}

// A journal written by a newer program: what came before its first record
// of the newer version is read, and the reader says why it stopped.
TEST(JournalTest, NewerVersionStopsTheReadingAndSaysSo) {
    auto newer = [](JournalRecord r) {
        std::string bytes = EncodeJournalRecord(r);
        bytes[8] = static_cast<char>(kJournalVersion + 1);
        const uint32_t sum = static_cast<uint32_t>(
            crc32_z(crc32_z(0L, Z_NULL, 0), reinterpret_cast<const Bytef*>(bytes.data() + 8),
                    bytes.size() - 8));
        std::memcpy(bytes.data() + 4, &sum, 4);
        return bytes;
    };
    const JournalRead partly =
        ReadJournal(Bytes({Begin(), Lap(1, 1, 1)}) + newer(Lap(2, 2, 1)) + Bytes({Lap(3, 3, 1)}));
    EXPECT_TRUE(partly.newerVersion);
    EXPECT_EQ(partly.records.size(), 2u);
    EXPECT_NE(partly.damage.find("newer version"), std::string::npos) << partly.damage;

    const JournalRead none = ReadJournal(newer(Begin()));
    EXPECT_TRUE(none.newerVersion);
    EXPECT_TRUE(none.records.empty());
}

// The file: records appended from several threads all reach the disk, in
// each thread's order, and the journal reopens with them.
TEST(JournalFileTest, AppendsFromThreadsAreAllThereAfterFlush) {
    TempDir dir;
    const std::string path = dir / "state/deep/session.journal";
    std::atomic<size_t> synced{0};
    {
        JournalFile file({.failed = nullptr, .synced = [&](size_t n) { synced += n; }});
        std::string why;
        const auto bytes = file.Open(path, why);
        ASSERT_TRUE(bytes) << why;
        EXPECT_EQ(*bytes, "");
        ASSERT_TRUE(file.Begin({Begin()}, why)) << why;
        std::vector<std::thread> threads;
        for (int t = 0; t < 4; ++t)
            threads.emplace_back([&, t] {
                for (int i = 1; i <= 2000; ++i) file.Append(Lap(t * 10000 + i, i, 1));
            });
        for (auto& t : threads) t.join();
        file.Flush();
        EXPECT_EQ(synced.load(), 8000u);
        // Killed here: what is in the file is what a restart reads.
        const JournalRead read = ReadJournal(ReadFile(path));
        EXPECT_EQ(read.damage, "");
        ASSERT_EQ(read.records.size(), 8001u);
        int last[4] = {0, 0, 0, 0};
        for (size_t i = 1; i < read.records.size(); ++i) {
            const int n = read.records[i].lap.number;
            ASSERT_GT(n % 10000, last[n / 10000]) << "out of order in thread " << n / 10000;
            last[n / 10000] = n % 10000;
        }
        struct stat st {};
        ASSERT_EQ(stat(path.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, 0600u);
    }
}

// A compaction keeps the snapshot and what came after it, and the
// commands accepted but not taken; a clean close leaves a short file that
// says so.
TEST(JournalFileTest, CompactionAndCloseKeepWhatMatters) {
    TempDir dir;
    const std::string path = dir / "session.journal";
    JournalFile file;
    std::string why;
    ASSERT_TRUE(file.Open(path, why)) << why;
    ASSERT_TRUE(file.Begin({Begin()}, why)) << why;
    for (int i = 1; i <= 500; ++i) file.Append(Lap(i, i, 1));
    file.Append(Command(JournalKind::Offered, 1));
    file.Append(Command(JournalKind::Offered, 2));
    file.Append(Command(JournalKind::Taken, 1));
    JournalState now = FoldJournal(ReadJournal(ReadFile(path)).records);
    now.laps.resize(2);   // the session after a clearing, say
    now.pending.clear();  // the session does not know the commands in flight
    file.Compact(SnapshotRecords(now));
    file.Append(Lap(3, 3, 1));
    file.Flush();
    const JournalState after = FoldJournal(ReadJournal(ReadFile(path)).records);
    ASSERT_EQ(after.laps.size(), 3u);
    EXPECT_EQ(after.laps[2].number, 3);
    ASSERT_EQ(after.pending.size(), 1u);
    EXPECT_EQ(after.pending[0].command.sequence, 2u);
    EXPECT_LT(ReadFile(path).size(), 600u * 1024) << "compacted, reserve included";

    file.Close(SnapshotRecords(after));
    const std::string closed = ReadFile(path);
    const JournalState end = FoldJournal(ReadJournal(closed).records);
    EXPECT_TRUE(end.closed);
    EXPECT_EQ(end.laps.size(), 3u);
    EXPECT_LT(closed.size(), 1024u) << "the reserved room is given back";
}

// A disk that fills: the largest file this process may write, until the end
// of the scope.
class FileSizeLimit {
  public:
    FileSizeLimit() {
        std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &old_);
    }
    ~FileSizeLimit() { setrlimit(RLIMIT_FSIZE, &old_); }
    bool Set(rlim_t bytes) {
        rlimit small = old_;
        small.rlim_cur = bytes;
        return setrlimit(RLIMIT_FSIZE, &small) == 0;
    }

  private:
    rlimit old_{};
};

// A full disk (here: the file size limit) is said once, appending goes on
// without blocking, and a flush does not hang on it.
TEST(JournalFileTest, FullDiskIsSaidOnceAndAppendingGoesOn) {
    TempDir dir;
    std::vector<std::string> said;
    std::mutex m;
    JournalFile file({.failed =
                          [&](const std::string& why) {
                              std::lock_guard<std::mutex> lock(m);
                              said.push_back(why);
                          },
                      .synced = nullptr});
    std::string why;
    ASSERT_TRUE(file.Open(dir / "session.journal", why)) << why;
    ASSERT_TRUE(file.Begin({Begin()}, why)) << why;
    {
        FileSizeLimit limit;
        ASSERT_TRUE(limit.Set(600 * 1024));  // the first reservation fits, no second one
        for (int i = 1; i <= 8000; ++i) file.Append(Lap(i, i, 1));
        file.Flush();
    }
    std::lock_guard<std::mutex> lock(m);
    ASSERT_EQ(said.size(), 1u);
    EXPECT_NE(said[0].find("session.journal"), std::string::npos) << said[0];
    // What reached the file is a valid prefix.
    const JournalRead read = ReadJournal(ReadFile(dir / "session.journal"));
    EXPECT_EQ(read.damage, "");
    EXPECT_GT(read.records.size(), 1000u);
    EXPECT_LT(read.records.size(), 8001u);
}

// The disk fills, and the program is ended: the journal still ends cleanly,
// so the next start does not ask about a session that ended as it should.
TEST(JournalFileTest, FullDiskStillLeavesACleanEnd) {
    TempDir dir;
    JournalFile file;
    std::string why;
    ASSERT_TRUE(file.Open(dir / "session.journal", why)) << why;
    ASSERT_TRUE(file.Begin({Begin()}, why)) << why;
    {
        FileSizeLimit limit;
        ASSERT_TRUE(limit.Set(600 * 1024));  // the first reservation fits, no second one
        for (int i = 1; i <= 8000; ++i) file.Append(Lap(i, i, 1));
        file.Flush();
        ASSERT_TRUE(limit.Set(4096));  // and no new file at all: the close cannot compact
        file.Close({Begin()});
    }
    const JournalRead read = ReadJournal(ReadFile(dir / "session.journal"));
    EXPECT_EQ(read.damage, "");
    ASSERT_FALSE(read.records.empty());
    EXPECT_EQ(read.records.back().kind, JournalKind::Close);
    EXPECT_TRUE(FoldJournal(read.records).closed);
}

// Compactions asked for one after the other, each while the one before may
// still be under way, with records between them and each snapshot shorter
// than the file it replaces: the journal ends as the last snapshot and what
// followed it.
TEST(JournalFileTest, CompactionsInQuickSuccessionKeepEveryRecord) {
    TempDir dir;
    const std::string path = dir / "session.journal";
    JournalFile file;
    std::string why;
    ASSERT_TRUE(file.Open(path, why)) << why;
    ASSERT_TRUE(file.Begin({Begin()}, why)) << why;
    JournalState state = FoldJournal({Begin()});
    for (int i = 1; i <= 3000; ++i) {
        const JournalRecord lap = Lap(i, i, 1);
        file.Append(lap);
        state.laps.push_back(lap.lap);
        if (i % 7 == 0) {
            // The laps cleared: each snapshot is much shorter than what it replaces.
            file.Append(Kind(JournalKind::LapsCleared));
            state.laps.clear();
            file.Compact(SnapshotRecords(state));
        }
    }
    file.Flush();
    const JournalRead read = ReadJournal(ReadFile(path));
    EXPECT_EQ(read.damage, "");
    const JournalState after = FoldJournal(read.records);
    ASSERT_EQ(after.laps.size(), state.laps.size());
    EXPECT_EQ(after.laps, state.laps);
}

// A second instance keeps off a journal in use; a folder where the journal
// or its folder should be, and an unwritable folder, say why.
TEST(JournalFileTest, RefusalsSayWhy) {
    TempDir dir;
    JournalFile first;
    std::string why;
    ASSERT_TRUE(first.Open(dir / "session.journal", why)) << why;
    JournalFile second;
    EXPECT_FALSE(second.Open(dir / "session.journal", why));
    EXPECT_NE(why.find("in use by another instance"), std::string::npos) << why;

    ASSERT_EQ(mkdir((dir / "folder.journal").c_str(), 0700), 0);
    JournalFile folder;
    EXPECT_FALSE(folder.Open(dir / "folder.journal", why));
    EXPECT_NE(why.find("folder.journal"), std::string::npos) << why;

    std::ofstream(dir / "afile") << "x";
    JournalFile underFile;
    EXPECT_FALSE(underFile.Open(dir / "afile/session.journal", why));
    EXPECT_NE(why.find("afile"), std::string::npos) << why;

    // A folder others can write into, or another user's: links could be planted there.
    ASSERT_EQ(mkdir((dir / "shared").c_str(), 0700), 0);
    ASSERT_EQ(chmod((dir / "shared").c_str(), 0777), 0);
    JournalFile shared;
    EXPECT_FALSE(shared.Open(dir / "shared/session.journal", why));
    EXPECT_NE(why.find("others can write"), std::string::npos) << why;
    if (geteuid() == 0) {
        ASSERT_EQ(mkdir((dir / "foreign").c_str(), 0700), 0);
        ASSERT_EQ(chown((dir / "foreign").c_str(), 65534, 65534), 0);
        JournalFile foreign;
        EXPECT_FALSE(foreign.Open(dir / "foreign/session.journal", why));
        EXPECT_NE(why.find("not the user's own"), std::string::npos) << why;
    }

    if (geteuid() != 0) {  // root writes anywhere
        ASSERT_EQ(mkdir((dir / "locked").c_str(), 0500), 0);
        JournalFile locked;
        EXPECT_FALSE(locked.Open(dir / "locked/session.journal", why));
        EXPECT_NE(why.find("locked"), std::string::npos) << why;
    }
}

// A link planted where the journal's new file goes: the journal begins in a
// file of its own, and what the link pointed at is untouched.
TEST(JournalFileTest, PlantedLinksAreNeverWrittenThrough) {
    TempDir dir;
    const std::string path = dir / "session.journal";
    std::ofstream(dir / "precious") << "keep me";
    ASSERT_EQ(symlink((dir / "precious").c_str(), (path + ".new").c_str()), 0);
    JournalFile file;
    std::string why;
    ASSERT_TRUE(file.Open(path, why)) << why;
    ASSERT_TRUE(file.Begin({}, why)) << why;
    file.Close({});
    std::ifstream precious(dir / "precious");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(precious), {}), "keep me");
    struct stat st {};
    ASSERT_EQ(lstat(path.c_str(), &st), 0);
    EXPECT_TRUE(S_ISREG(st.st_mode));
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    // A link where the journal itself is: not read through, and said.
    std::remove(path.c_str());
    ASSERT_EQ(symlink((dir / "precious").c_str(), path.c_str()), 0);
    JournalFile linked;
    EXPECT_FALSE(linked.Open(path, why));
    EXPECT_NE(why.find("session.journal"), std::string::npos) << why;
}

}  // namespace
}  // namespace temparix
