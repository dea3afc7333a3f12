// The journal's records: written and read back, folded into the session,
// damaged and newer ones; plain data, on every system.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#ifndef _WIN32
#include <zlib.h>
#endif

#include "journal/journal.h"
#include "journal/journalrecords.h"
#include "journal/seencommands.h"

namespace temparix {
namespace {

using test::Begin;
using test::Bytes;
using test::Command;
using test::Kind;
using test::Lap;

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

// The ids of the commands taken, and a station's commands not yet
// confirmed, are in the journal and in every snapshot of it; an Offered
// record without an id (as older journals have them) reads as before.
TEST(JournalTest, CommandIdsAndStationCommandsSurviveTheJournal) {
    JournalRecord offered = Command(JournalKind::Offered, 7);
    offered.id = "desk-1:5";
    JournalRecord seen = Kind(JournalKind::Seen);
    seen.id = "desk-1:1-4";
    JournalRecord plain = Kind(JournalKind::Seen);
    plain.id = "=a browser's request";
    auto forward = [](const std::string& id, int command, int64_t at) {
        JournalRecord r;
        r.kind = JournalKind::Forward;
        r.id = id;
        r.command.command = command;
        r.clock.counter = at;
        r.clock.wall = 1700000000000000000 + at;
        return r;
    };
    JournalRecord confirmed;
    confirmed.kind = JournalKind::Forwarded;
    confirmed.id = "gate-9:1";
    const std::vector<JournalRecord> records = {Begin(2.0, true),
                                                seen,
                                                plain,
                                                offered,
                                                Command(JournalKind::Offered, 8),
                                                forward("gate-9:1", 2, 100),
                                                forward("gate-9:2", 2, 200),
                                                forward("gate-9:3", 1, 300),
                                                confirmed};
    const JournalState state = FoldJournal(ReadJournal(Bytes(records)).records);
    EXPECT_EQ(state.clock.counter, 5000) << "a command's record is not where the clock stands";
    for (const char* id : {"desk-1:1", "desk-1:4", "desk-1:5", "a browser's request"})
        EXPECT_TRUE(state.seen.Has(id)) << id;
    EXPECT_FALSE(state.seen.Has("desk-1:6"));
    ASSERT_EQ(state.pending.size(), 2u);
    EXPECT_EQ(state.pending[0].id, "desk-1:5");
    EXPECT_EQ(state.pending[1].id, "");
    ASSERT_EQ(state.forwarded.size(), 2u);
    EXPECT_EQ(state.forwarded[0].id, "gate-9:2");
    EXPECT_EQ(state.forwarded[1].command, 1);
    EXPECT_EQ(state.forwarded[1].moment.counter, 300);

    const JournalState again = FoldJournal(ReadJournal(Bytes(SnapshotRecords(state))).records);
    EXPECT_EQ(again.seen.Lines(), state.seen.Lines());
    EXPECT_EQ(again.forwarded, state.forwarded);
    ASSERT_EQ(again.pending.size(), 2u);
    EXPECT_EQ(again.pending[0].id, "desk-1:5");
}

// A station's ids are kept as ranges whatever order they come in; other
// ids as they came; what the journal keeps reads back as the same set.
TEST(JournalTest, SeenCommandsCountEachIdOnce) {
    SeenCommands seen;
    for (const char* id : {"s:3", "s:1", "s:2", "s:5", "t:1", "x", "a:b", "s:0", "s:07"})
        EXPECT_TRUE(seen.Add(id)) << id;
    for (const char* id : {"s:1", "s:2", "s:3", "s:5", "t:1", "x", "a:b", "s:0", "s:07"})
        EXPECT_FALSE(seen.Add(id)) << "a repeat: " << id;
    EXPECT_FALSE(seen.Has("s:4"));
    EXPECT_TRUE(seen.Add("s:4"));
    // s:1 to s:5 joined into one range; "s:07" is s:7 (gap from 5).
    SeenCommands read;
    for (const std::string& line : seen.Lines()) read.AddLine(line);
    SeenCommands back;
    back = read;  // as the journal hands it on
    read = SeenCommands();
    EXPECT_TRUE(back.Add("u:1"));
    seen.Add("u:1");
    EXPECT_EQ(back.Lines(), seen.Lines());
    for (const char* id : {"s:1", "s:4", "s:5", "t:1", "x", "a:b", "s:0"})
        EXPECT_TRUE(back.Has(id)) << id;
    EXPECT_FALSE(back.Has("s:6"));
    const std::vector<std::string> lines = seen.Lines();
    EXPECT_NE(std::find(lines.begin(), lines.end(), "s:1-5"), lines.end());

    // A day of one station stays one line.
    SeenCommands day;
    for (int i = 1; i <= 50000; ++i) day.Add("gate:" + std::to_string(i));
    EXPECT_EQ(day.Lines(), std::vector<std::string>{"gate:1-50000"});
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
#ifdef _WIN32
        const uint32_t sum = JournalChecksum(bytes.data() + 8, bytes.size() - 8);
#else
        // zlib's, so the reader's own checksum is checked against another's.
        const uint32_t sum = static_cast<uint32_t>(
            crc32_z(crc32_z(0L, Z_NULL, 0), reinterpret_cast<const Bytef*>(bytes.data() + 8),
                    bytes.size() - 8));
#endif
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

// The checksum is the CRC-32 of zip and PNG: its check value, and zlib's
// own result where zlib is at hand, over lengths around the table's steps.
TEST(JournalTest, ChecksumIsTheCrc32OfZip) {
    EXPECT_EQ(JournalChecksum("123456789", 9), 0xCBF43926u);
    EXPECT_EQ(JournalChecksum("", 0), 0u);
#ifndef _WIN32
    std::string bytes;
    for (int i = 0; i < 1000; ++i) bytes += static_cast<char>((i * 7919) & 0xFF);
    for (size_t n : {size_t{1}, size_t{7}, size_t{8}, size_t{255}, size_t{256}, size_t{1000}})
        EXPECT_EQ(JournalChecksum(bytes.data(), n),
                  static_cast<uint32_t>(crc32_z(crc32_z(0L, Z_NULL, 0),
                                                reinterpret_cast<const Bytef*>(bytes.data()), n)))
            << n;
#endif
}

}  // namespace
}  // namespace temparix
