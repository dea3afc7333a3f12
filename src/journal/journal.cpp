/*
 * Turns journal records into bytes and back, and a run of records into the state they add up to.
 * EncodeJournalRecord builds one record behind its size and checksum; ReadJournal walks such bytes
 * and stops at the first record it cannot accept, keeping those before it. FoldJournal replays
 * records in order into a JournalState, and SnapshotRecords goes the other way, giving records
 * that fold back to that state, apart from `closed`. The order of the Put and Get calls alone
 * defines the layout, so both sides must change together.
 */
#include "journal/journal.h"

#include <array>
#include <cstring>
#include <type_traits>
#include <vector>

namespace temparix {

namespace {}  // namespace

// The CRC-32 of zip and PNG (reflected, polynomial 0xEDB88320), by a table
// of its byte steps: the journal depends on no library for it.
uint32_t JournalChecksum(const char* data, size_t size) {
    // Built once, on the first call. Entry n is what eight bit steps make of byte n: 0 stays 0,
    // and 128 shifts down to 1 in seven steps, then becomes 0xEDB88320 in the eighth.
    static const std::array<uint32_t, 256> table = [] {
        std::array<uint32_t, 256> t{};
        for (uint32_t n = 0; n < 256; ++n) {
            uint32_t c = n;
            for (int k = 0; k < 8; ++k) c = c & 1 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    uint32_t crc = 0xFFFFFFFFu;
    for (size_t i = 0; i < size; ++i)
        crc = table[(crc ^ static_cast<uint8_t>(data[i])) & 0xFF] ^ (crc >> 8);
    // The final inversion pairs with the starting value of all ones, so zero bytes of data give 0.
    return crc ^ 0xFFFFFFFFu;
}

namespace {

uint32_t Checksum(const char* data, size_t size) {
    return JournalChecksum(data, size);
}

// Little-endian fields; the machines this runs on are little-endian, and a
// record says its size before anything is read from it.
class Writer {
  public:
    // The type of the argument sets how many bytes are written. Changing a field's type therefore
    // changes the format, and the matching Get must read the same width.
    template <typename T>
    void Put(T value) {
        static_assert(std::is_trivially_copyable_v<T>);
        char bytes[sizeof(T)];
        std::memcpy(bytes, &value, sizeof(T));
        out_.append(bytes, sizeof(T));
    }
    void Text(std::string_view text) {
        // Longer text is clipped, not refused: Reader::Text rejects a length above the same limit,
        // and the whole record would be lost with it.
        if (text.size() > kJournalLongestText) text = text.substr(0, kJournalLongestText);
        Put(static_cast<uint16_t>(text.size()));
        out_.append(text);
    }
    std::string& out() { return out_; }

  private:
    std::string out_;
};

// Takes fields off the front of a view it does not own, so the bytes must outlive it. A false
// result means the record is to be given up: Text may already have consumed its length by then.
class Reader {
  public:
    explicit Reader(std::string_view bytes) : rest_(bytes) {}
    template <typename T>
    bool Get(T& value) {
        if (rest_.size() < sizeof(T)) return false;
        std::memcpy(&value, rest_.data(), sizeof(T));
        rest_.remove_prefix(sizeof(T));
        return true;
    }
    bool Flag(bool& value) {
        uint8_t b = 0;
        // A bool was written as 0 or 1; another value means the bytes are not a flag, and `value`
        // keeps what it had.
        if (!Get(b) || b > 1) return false;
        value = b == 1;
        return true;
    }
    bool Text(std::string& text) {
        uint16_t n = 0;
        if (!Get(n) || n > kJournalLongestText || rest_.size() < n) return false;
        text.assign(rest_.data(), n);
        rest_.remove_prefix(n);
        return true;
    }
    bool done() const { return rest_.empty(); }

  private:
    std::string_view rest_;
};

// The fields carry no names or tags, so GetSettings must read them in this order and these widths.
void PutSettings(Writer& w, const JournalSettings& s) {
    w.Put(s.hourDigits);
    w.Put(s.subdivision);
    w.Put(static_cast<uint8_t>(s.tenths));
    w.Put(static_cast<uint8_t>(s.hundredths));
    w.Put(static_cast<uint8_t>(s.thousandths));
    w.Put(s.presetHours);
    w.Put(s.presetMinutes);
    w.Put(s.presetSeconds);
    w.Put(s.presetHundredths);
}

// Stops at the first field that fails and may leave `s` half filled; ReadJournal then drops the
// whole record.
bool GetSettings(Reader& r, JournalSettings& s) {
    return r.Get(s.hourDigits) && r.Get(s.subdivision) && r.Flag(s.tenths) &&
           r.Flag(s.hundredths) && r.Flag(s.thousandths) && r.Get(s.presetHours) &&
           r.Get(s.presetMinutes) && r.Get(s.presetSeconds) && r.Get(s.presetHundredths);
}

// Relies on Begin being the lowest kind and Seen the highest. A kind added after Seen is refused
// as unknown until this upper bound moves.
bool KnownKind(uint8_t kind) {
    return kind >= static_cast<uint8_t>(JournalKind::Begin) &&
           kind <= static_cast<uint8_t>(JournalKind::Seen);
}

bool AllZero(std::string_view bytes) {
    for (char c : bytes)
        if (c != 0) return false;
    return true;
}

}  // namespace

// Writes the part common to all kinds first (size, checksum, version, kind, flags, clock), then
// what the kind adds. ReadJournal's switch mirrors the one here, case by case.
std::string EncodeJournalRecord(const JournalRecord& r) {
    Writer w;
    w.Put(uint32_t{0});  // size and checksum, filled in below
    w.Put(uint32_t{0});
    w.Put(kJournalVersion);
    w.Put(static_cast<uint8_t>(r.kind));
    // Bit 0 is running, bit 1 counting up: a running clock that counts up gives 3, the highest
    // value ReadJournal accepts.
    w.Put(static_cast<uint16_t>((r.clock.running ? 1 : 0) | (r.clock.countUp ? 2 : 0)));
    w.Put(r.clock.counter);
    w.Put(r.clock.wall);
    w.Put(r.clock.value);
    w.Put(r.clock.lapStart);
    switch (r.kind) {
        case JournalKind::Begin:
            w.Text(r.bootId);
            w.Put(r.frequency);
            w.Put(r.lapCounter);
            w.Text(r.profile);
            PutSettings(w, r.settings);
            break;
        case JournalKind::Settings:
            PutSettings(w, r.settings);
            break;
        case JournalKind::Profile:
            w.Text(r.profile);
            break;
        case JournalKind::Lap:
            w.Put(r.command.sequence);
            w.Put(r.lap.number);
            w.Put(r.lap.seconds);
            w.Put(r.lap.split);
            w.Text(r.lap.display);
            w.Text(r.lap.lap);
            break;
        case JournalKind::Start:
        case JournalKind::Stop:
        case JournalKind::Reset:
            w.Put(r.command.sequence);
            break;
        case JournalKind::Offered:
            w.Put(r.command.sequence);
            w.Put(r.command.command);
            // The id is left out when empty; the reader tells the two forms apart by whether bytes
            // remain.
            if (!r.id.empty()) w.Text(r.id);
            break;
        case JournalKind::Forward:
            w.Text(r.id);
            w.Put(r.command.command);
            break;
        case JournalKind::Forwarded:
        case JournalKind::Seen:
            w.Text(r.id);
            break;
        case JournalKind::Taken:
            w.Put(r.command.sequence);
            break;
        // Kinds such as LapsCleared and Close are complete with the common part.
        default:
            break;
    }
    std::string& out = w.out();
    const uint32_t size = static_cast<uint32_t>(out.size());
    // The sum covers what follows the first eight bytes, neither the size nor itself. The size
    // counts the whole record, those eight bytes included, so a reader can step from one record to
    // the next.
    const uint32_t sum = Checksum(out.data() + 8, out.size() - 8);
    std::memcpy(out.data(), &size, 4);
    std::memcpy(out.data() + 4, &sum, 4);
    // `out` refers to the writer's member, so without the move the string would be copied.
    return std::move(out);
}

// `at` moves on only after a record has passed every check, so `validBytes` is the end of the last
// good record. Nothing after a bad record is looked at, since its size cannot be relied on to find
// the next one.
JournalRead ReadJournal(std::string_view bytes) {
    JournalRead read;
    size_t at = 0;
    auto stop = [&](std::string why) {
        // Zeros after the last record are the room reserved for the next ones.
        if (!AllZero(bytes.substr(at)))
            read.damage = std::move(why) + " at byte " + std::to_string(at);
        return read;
    };
    while (at < bytes.size()) {
        const std::string_view rest = bytes.substr(at);
        uint32_t size = 0, sum = 0;
        if (rest.size() < 8) return stop("a record cut short");
        std::memcpy(&size, rest.data(), 4);
        std::memcpy(&sum, rest.data() + 4, 4);
        // Reserved zeros end the walk here, and `stop` then reports no damage. A zero size with
        // other bytes somewhere behind it is reported.
        if (size == 0) return stop("an unreadable record");
        // Checked before the size is used to cut out the body or compute the sum.
        if (size < kJournalHeaderSize || size > kJournalLargestRecord)
            return stop("a record of impossible size");
        if (size > rest.size()) return stop("a record cut short");
        if (Checksum(rest.data() + 8, size - 8) != sum)
            return stop("a record with a wrong checksum");
        Reader r(rest.substr(8, size - 8));
        uint8_t version = 0, kind = 0;
        uint16_t flags = 0;
        // These results need no check of their own: a version that could not be read stays 0 and
        // is refused below.
        r.Get(version);
        r.Get(kind);
        r.Get(flags);
        // Comes after the checksum, so the record is intact and merely newer, and before its kind
        // and flags are judged, which may mean something else there. `newerVersion` lets the
        // caller tell this from a broken file.
        if (version > kJournalVersion) {
            read.newerVersion = true;
            read.damage = "a record of a newer version (" + std::to_string(version) + ") at byte " +
                          std::to_string(at);
            return read;
        }
        if (version == 0 || !KnownKind(kind) || flags > 3) return stop("an unknown record");
        JournalRecord rec;
        rec.kind = static_cast<JournalKind>(kind);
        rec.clock.running = flags & 1;
        rec.clock.countUp = flags & 2;
        bool ok = r.Get(rec.clock.counter) && r.Get(rec.clock.wall) && r.Get(rec.clock.value) &&
                  r.Get(rec.clock.lapStart);
        switch (rec.kind) {
            case JournalKind::Begin:
                ok = ok && r.Text(rec.bootId) && r.Get(rec.frequency) && r.Get(rec.lapCounter) &&
                     r.Text(rec.profile) && GetSettings(r, rec.settings);
                break;
            case JournalKind::Settings:
                ok = ok && GetSettings(r, rec.settings);
                break;
            case JournalKind::Profile:
                ok = ok && r.Text(rec.profile);
                break;
            case JournalKind::Lap:
                ok = ok && r.Get(rec.command.sequence) && r.Get(rec.lap.number) &&
                     r.Get(rec.lap.seconds) && r.Get(rec.lap.split) && r.Text(rec.lap.display) &&
                     r.Text(rec.lap.lap);
                break;
            case JournalKind::Start:
            case JournalKind::Stop:
            case JournalKind::Reset:
                ok = ok && r.Get(rec.command.sequence);
                break;
            case JournalKind::Offered:
                // The sender's id follows where it gave one.
                ok = ok && r.Get(rec.command.sequence) && r.Get(rec.command.command) &&
                     (r.done() || r.Text(rec.id));
                break;
            case JournalKind::Forward:
                ok = ok && r.Text(rec.id) && r.Get(rec.command.command);
                break;
            case JournalKind::Forwarded:
            case JournalKind::Seen:
                ok = ok && r.Text(rec.id);
                break;
            case JournalKind::Taken:
                ok = ok && r.Get(rec.command.sequence);
                break;
            default:
                break;
        }
        // Leftover bytes are as wrong as missing ones. A field added to a kind without a new
        // version would make journals written before unreadable from that record on.
        if (!ok || !r.done()) return stop("a malformed record");
        read.records.push_back(std::move(rec));
        at += size;
        read.validBytes = at;
    }
    return read;
}

// A standing clock at 0 with no laps and no pending commands has nothing to bring back. Neither
// `closed` nor waiting forwards count here.
bool JournalState::WorthRestoring() const {
    return begun && (clock.running || clock.value != 0 || !laps.empty() || !pending.empty());
}

// Without a Begin at the front there is no base to build on, and the result is an empty state.
JournalState FoldJournal(const std::vector<JournalRecord>& records) {
    JournalState state;
    if (records.empty() || records.front().kind != JournalKind::Begin) return state;
    for (const JournalRecord& r : records) {
        // Cleared by each record, so it ends up true only when Close is the last one.
        state.closed = false;
        // Records of the clock's doings carry where it stands; these carry
        // a command's moment, or nothing of the clock.
        const bool ofTheClock = r.kind != JournalKind::Offered && r.kind != JournalKind::Forward &&
                                r.kind != JournalKind::Forwarded && r.kind != JournalKind::Seen;
        if (ofTheClock) state.clock = r.clock;
        // The record of what a command did takes it, in the same write.
        if (ofTheClock && r.command.sequence != 0)
            std::erase_if(state.pending, [&](const JournalState::Pending& p) {
                // An Offered record with sequence 7 followed by a Stop or Taken with 7 leaves that
                // command no longer pending. Sequence 0 stands for no command.
                return p.command.sequence == r.command.sequence;
            });
        switch (r.kind) {
            case JournalKind::Begin:
                // A later Begin (a journal appended to after a restore) starts over.
                state = JournalState{};
                state.begun = true;
                // Set again because the fresh state has just wiped the clock stored before the
                // switch.
                state.clock = r.clock;
                state.bootId = r.bootId;
                state.frequency = r.frequency;
                state.lapCounter = r.lapCounter;
                state.profile = r.profile;
                state.settings = r.settings;
                break;
            case JournalKind::Settings:
                state.settings = r.settings;
                break;
            case JournalKind::Profile:
                state.profile = r.profile;
                break;
            case JournalKind::Lap:
                state.laps.push_back(r.lap);
                // Takes the recorded number instead of counting, so the counter follows the laps
                // as they were numbered.
                state.lapCounter = r.lap.number;
                break;
            case JournalKind::LapsCleared:
                state.laps.clear();
                state.lapCounter = 0;
                break;
            case JournalKind::Offered:
                // For this kind the record's clock is the command's moment, kept with it for when
                // it is carried out.
                state.pending.push_back({r.command, r.clock, r.id});
                // Taking the command later erases the pending entry but not its id here.
                if (!r.id.empty()) state.seen.Add(r.id);
                break;
            case JournalKind::Seen:
                state.seen.AddLine(r.id);
                break;
            case JournalKind::Forward:
                state.forwarded.push_back({r.id, r.command.command, r.clock});
                break;
            // Ends the wait that a Forward record with the same id began; an unknown id changes
            // nothing.
            case JournalKind::Forwarded:
                std::erase_if(state.forwarded,
                              [&](const JournalState::Waiting& w) { return w.id == r.id; });
                break;
            case JournalKind::Close:
                state.closed = true;
                break;
            default:
                break;
        }
    }
    return state;
}

// The inverse of the Offered case in FoldJournal: the moment goes back into the record's clock.
JournalRecord OfferedRecord(const JournalState::Pending& pending) {
    JournalRecord r;
    r.kind = JournalKind::Offered;
    r.clock = pending.moment;
    r.command = pending.command;
    r.id = pending.id;
    return r;
}

// Likewise the inverse of the Forward case; a forward has an id but no sequence.
JournalRecord ForwardRecord(const JournalState::Waiting& waiting) {
    JournalRecord r;
    r.kind = JournalKind::Forward;
    r.clock = waiting.moment;
    r.id = waiting.id;
    r.command.command = waiting.command;
    return r;
}

// Begin must come first, as folding refuses a list without it and a later one would wipe what came
// before. No Close is written, so the folded state counts as open.
std::vector<JournalRecord> SnapshotRecords(const JournalState& state) {
    std::vector<JournalRecord> out;
    JournalRecord begin;
    begin.kind = JournalKind::Begin;
    begin.clock = state.clock;
    begin.bootId = state.bootId;
    begin.frequency = state.frequency;
    begin.profile = state.profile;
    begin.settings = state.settings;
    // The counter before the laps, which count it up again.
    begin.lapCounter = state.laps.empty() ? state.lapCounter : state.laps.front().number - 1;
    // With laps 3, 4 and 5 kept, Begin carries 2 and folding the laps brings the counter back to
    // 5.
    out.push_back(begin);
    for (const JournalLap& lap : state.laps) {
        JournalRecord r;
        r.kind = JournalKind::Lap;
        // Folding takes the clock from each Lap record, so each must carry the current one, or the
        // laps would overwrite what Begin set.
        r.clock = state.clock;
        r.lap = lap;
        out.push_back(r);
    }
    for (const std::string& line : state.seen.Lines()) {
        JournalRecord r;
        // No clock is needed here, because folding ignores it for this kind.
        r.kind = JournalKind::Seen;
        r.id = line;
        out.push_back(r);
    }
    // Commands and forwards keep their order, so they are pending in the same sequence after
    // folding.
    for (const JournalState::Pending& p : state.pending) out.push_back(OfferedRecord(p));
    for (const JournalState::Waiting& w : state.forwarded) out.push_back(ForwardRecord(w));
    return out;
}

}  // namespace temparix
