/*
 * Builds journal records with fixed clock readings, so tests can compare exact values after Bytes
 * encodes the records and they are read back and folded. For small lap and sequence numbers the
 * counters rise from 5000 in Begin, through laps and commands, to 9000 in Kind.
 */
#pragma once

// Records for the journal's tests, and its bytes.

#include <string>
#include <vector>

#include "journal/journal.h"

namespace temparix::test {

inline JournalRecord Begin(double value = 0, bool running = false) {
    JournalRecord r;
    r.kind = JournalKind::Begin;
    r.bootId = "boot-a";
    r.frequency = 1000000000;
    r.profile = "3";
    r.settings.hourDigits = 3;
    r.clock = {running, true, 5000, 1700000000000000000, value, 0};
    return r;
}

inline JournalRecord Lap(int number, double seconds, double split) {
    JournalRecord r;
    r.kind = JournalKind::Lap;
    r.clock = {true, true, 5000 + number, 1700000000000000000 + number, seconds, seconds};
    // The text comes from the number, not the time: Lap(2, 3.25, 1.75) reads "000:00:02,00".
    r.lap = {number, seconds, split, "000:00:0" + std::to_string(number) + ",00", "00:01,00"};
    return r;
}

inline JournalRecord Kind(JournalKind kind, bool running = true) {
    JournalRecord r;
    r.kind = kind;
    r.clock = {running, true, 9000, 1700000000000000009, 7.5, 6.0};
    return r;
}

inline JournalRecord Command(JournalKind kind, uint64_t sequence, int command = 4) {
    JournalRecord r;
    r.kind = kind;
    r.command = {sequence, command};
    // Sequence 2 gives 8002, which tells a pending command's moment from the session clock.
    r.clock.counter = 8000 + static_cast<int64_t>(sequence);
    return r;
}

// Nothing goes between records, so results can be joined with + or cut at a record's encoded size.
inline std::string Bytes(const std::vector<JournalRecord>& records) {
    std::string out;
    for (const JournalRecord& r : records) out += EncodeJournalRecord(r);
    return out;
}

}  // namespace temparix::test
