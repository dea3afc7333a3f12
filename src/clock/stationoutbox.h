#pragma once

#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "clock/clockoffset.h"

namespace temparix {

// What a station has taken and the clock it follows has not yet confirmed:
// every command of the station's own inputs with the moment it happened on
// the station's counter and an id of its own (the station's name and a
// number), kept until the clock answers that the command is in its journal.
// A command goes out once the offset to the clock's counter is known, with
// its moment converted to the clock's counter and the bound of that
// conversion; after a broken link everything not confirmed goes out again,
// in order and under the same ids, so the clock counts a repeat once.
// Plain data: the link, the messages and the journal are the caller's.
class StationOutbox {
  public:
    struct Outgoing {
        std::string id;       // "<station>:<number>"
        std::string command;  // as the clock's command path names it ("startstop", "lap" …)
        int64_t at = 0;       // the moment on the clock's counter, ns
        int64_t error = 0;    // ± ns
    };

    explicit StationOutbox(std::string station, uint64_t next = 1);

    // A command taken at the station's moment `local`; its id.
    std::string Take(const std::string& command, int64_t local);
    // One a run before this took and the clock did not confirm (from the
    // station's journal), under its id, before anything taken from now on.
    void Resume(const std::string& id, const std::string& command, int64_t local);
    // Those not sent on this link yet, in the order they were taken, now
    // counted as sent; nothing while the offset is not known. Where both
    // machines' time services give the offset (`system`: the station's
    // counter to the clock's, ns, and its error) with a smaller error than
    // the round trips, it converts the moment.
    std::vector<Outgoing> Due(const ClockOffset& offset,
                              const std::optional<ClockEstimate>& system = std::nullopt);
    // The clock has the command in its journal: it is let go. An id that
    // is not waiting (a repeat's answer, another station's) changes nothing.
    void Confirmed(const std::string& id);
    // The link broke: everything not confirmed goes out again.
    void LinkLost();

    size_t waiting() const { return entries_.size(); }
    // The number the next command gets (kept in the station's journal, so
    // ids are never given twice).
    uint64_t next() const { return next_; }

  private:
    struct Entry {
        std::string id;
        std::string command;
        int64_t local;
        bool sent;
    };
    std::string station_;
    uint64_t next_;
    std::deque<Entry> entries_;
};

}  // namespace temparix
