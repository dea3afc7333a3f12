#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "journal/seencommands.h"

namespace temparix {

// The journal: what the clock did, record by record, so that a session the
// program or the machine lost can be brought back. Plain data, no files.
//
// A record on disk, little-endian:
//   u32 size      the whole record's bytes, this field included
//   u32 checksum  CRC-32 (that of zip and PNG) of the bytes after this field
//   u8  version   kJournalVersion
//   u8  kind      JournalKind
//   u16 flags     bit 0: running, bit 1: counting up
//   i64 counter   the clock's counter reading the value holds at
//   i64 wall      the wall clock (ns since 1970 UTC) at that reading
//   f64 value     the clock's seconds
//   f64 lapStart  where the running lap began
//   ...           what the kind adds
// A size of zero ends the journal (the file is reserved ahead, in zeros).

inline constexpr uint8_t kJournalVersion = 1;
inline constexpr size_t kJournalHeaderSize = 44;
// No record is larger; anything claiming more is damage.
inline constexpr size_t kJournalLargestRecord = 64 * 1024;
// The longest text a record carries (a lap's texts, a profile, the boot id).
inline constexpr size_t kJournalLongestText = 1024;

enum class JournalKind : uint8_t {
    Begin = 1,  // a journal's first record: the session as it stands
    Start = 2,
    Stop = 3,
    Lap = 4,
    Reset = 5,
    Direction = 6,
    Settings = 7,  // hour digits, the shown fractions, the preset
    Profile = 8,
    LapsCleared = 9,
    Offered = 10,  // an input accepted a command that the clock has not run yet
    Taken = 11,    // the clock took that command
    Close = 12,    // a clean end
    // A station's side: a command of its inputs sent to the clock it
    // follows, and the clock's answer that it has it.
    Forward = 13,
    Forwarded = 14,
    // The clock's side: ids of commands taken, as kept by SeenCommands.
    Seen = 15,
};

// Where the clock stood at a record.
struct JournalClock {
    bool running = false;
    bool countUp = true;
    int64_t counter = 0;
    int64_t wall = 0;
    double value = 0;
    double lapStart = 0;
    bool operator==(const JournalClock&) const = default;
};

struct JournalSettings {
    int32_t hourDigits = 2;
    int32_t subdivision = 1;
    bool tenths = true, hundredths = true, thousandths = false;
    int32_t presetHours = 0, presetMinutes = 0, presetSeconds = 0, presetHundredths = 0;
    bool operator==(const JournalSettings&) const = default;
};

struct JournalLap {
    int32_t number = 0;
    double seconds = 0;
    double split = 0;
    std::string display;
    std::string lap;
    bool operator==(const JournalLap&) const = default;
};

// A command an input accepted: its number in the input's order, what it
// asks (1 Start, 2 Stop, 3 reset, 4 lap) and its moment in JournalClock.
struct JournalCommand {
    uint64_t sequence = 0;
    int32_t command = 0;
    bool operator==(const JournalCommand&) const = default;
};

struct JournalRecord {
    JournalKind kind = JournalKind::Begin;
    JournalClock clock;
    // Begin
    std::string bootId;
    int64_t frequency = 0;
    int32_t lapCounter = 0;
    // Begin, Profile
    std::string profile;
    // Begin, Settings
    JournalSettings settings;
    // Lap
    JournalLap lap;
    // Offered, Taken; on Start, Stop, Lap and Reset the accepted command
    // that caused it (sequence 0 for none), which it takes as a Taken would.
    // Forward: what the station's input asked (Commands::Forwarded), its
    // moment on the station's counter in `clock`.
    JournalCommand command;
    // Offered: the id the sender gave (may be empty); Forward, Forwarded:
    // the command's id; Seen: a line of SeenCommands.
    std::string id;
};

// The record's bytes, ready to append.
std::string EncodeJournalRecord(const JournalRecord& record);
// A record's checksum: the CRC-32 of zip and PNG.
uint32_t JournalChecksum(const char* data, size_t size);

// What a journal's bytes hold: the records of its longest valid prefix.
struct JournalRead {
    std::vector<JournalRecord> records;
    size_t validBytes = 0;  // the prefix the records come from
    // Empty when the journal ends cleanly (at its end, or in the zeros
    // reserved after the last record); otherwise why the rest was not read.
    std::string damage;
    bool newerVersion = false;
};
JournalRead ReadJournal(std::string_view bytes);

// The session a journal describes, its records applied in order.
struct JournalState {
    bool begun = false;   // a Begin record came first
    bool closed = false;  // the last record is a clean end
    std::string bootId;
    int64_t frequency = 0;
    std::string profile;
    JournalSettings settings;
    JournalClock clock;
    int32_t lapCounter = 0;
    std::vector<JournalLap> laps;
    // Commands accepted but not taken, in the order they came, each with
    // its moment.
    struct Pending {
        JournalCommand command;
        JournalClock moment;
        std::string id;  // the sender's, if it gave one
    };
    std::vector<Pending> pending;
    // The ids of the commands in the journal (Offered and Seen).
    SeenCommands seen;
    // A station's commands the clock has not confirmed, in the order taken.
    struct Waiting {
        std::string id;
        int32_t command = 0;
        JournalClock moment;
        bool operator==(const Waiting&) const = default;
    };
    std::vector<Waiting> forwarded;
    // Whether anything a user would miss is there: a running or non-zero
    // clock, or laps.
    bool WorthRestoring() const;
};
// Fails (begun false) when the first record is not a Begin.
JournalState FoldJournal(const std::vector<JournalRecord>& records);

// The record of a command accepted and not yet taken.
JournalRecord OfferedRecord(const JournalState::Pending& pending);
// The record of a station's command the clock has not confirmed.
JournalRecord ForwardRecord(const JournalState::Waiting& waiting);

// The records a journal starts with to describe `state` (a compaction).
std::vector<JournalRecord> SnapshotRecords(const JournalState& state);

}  // namespace temparix
