// The journal's file: a writer thread that makes records durable, compaction,
// a full disk, refusals and planted links.

#include "journal/journal.h"

#include <gtest/gtest.h>
#ifndef _WIN32
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#include <atomic>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <sstream>
#include <thread>

#include "fakes/tempdir.h"
#include "journal/journalfile.h"
#include "journal/journalrecords.h"

namespace temparix {
namespace {

using test::Begin;
using test::Bytes;
using test::Command;
using test::Kind;
using test::Lap;
using test::ReadFile;

using test::TempDir;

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
#ifndef _WIN32
        // The user's alone (on Windows the user's own folder keeps others out).
        struct stat st {};
        ASSERT_EQ(stat(path.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, 0600u);
#endif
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

// A disk that fills, made with the file size limit of POSIX.
#ifndef _WIN32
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
#endif  // _WIN32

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

    std::filesystem::create_directory(dir / "folder.journal");
    JournalFile folder;
    EXPECT_FALSE(folder.Open(dir / "folder.journal", why));
    EXPECT_NE(why.find("folder.journal"), std::string::npos) << why;

    std::ofstream(dir / "afile") << "x";
    JournalFile underFile;
    EXPECT_FALSE(underFile.Open(dir / "afile/session.journal", why));
    EXPECT_NE(why.find("afile"), std::string::npos) << why;

#ifndef _WIN32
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
#endif
}

// A link planted where the journal's new file goes: the journal begins in a
// file of its own, and what the link pointed at is untouched. (Links are
// made with POSIX symlink; on Windows they need a right of their own.)
#ifndef _WIN32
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

#endif  // _WIN32

}  // namespace
}  // namespace temparix
