/*
 * Queues a station's commands until the clock confirms them. Take appends an entry, Due hands out
 * the unsent ones and marks them, Confirmed removes one by its id, and LinkLost clears the marks
 * so that the next Due repeats what is left.
 */
#include "clock/stationoutbox.h"

#include <utility>

namespace temparix {

StationOutbox::StationOutbox(std::string station, uint64_t next)
    : station_(std::move(station)), next_(next) {}

std::string StationOutbox::Take(const std::string& command, int64_t local) {
    std::string id = station_ + ":" + std::to_string(next_++);
    entries_.push_back({id, command, local, false});
    return id;
}

void StationOutbox::Resume(const std::string& id, const std::string& command, int64_t local) {
    // After those resumed before it, before those taken in this run.
    auto at = entries_.begin();
    while (at != entries_.end() && at->id.rfind(station_ + ":", 0) != 0) ++at;
    entries_.insert(at, {id, command, local, false});
}

std::vector<StationOutbox::Outgoing> StationOutbox::Due(
    const ClockOffset& offset, const std::optional<ClockEstimate>& system) {
    std::vector<Outgoing> due;
    for (Entry& e : entries_) {
        if (e.sent) continue;
        auto estimate = offset.ToClock(e.local);
        if (!estimate) break;  // nothing goes out before the offset is known
        // On equal errors the round-trip estimate stays. With a local moment of 1000 and a system
        // offset of 500, the moment sent is 1500.
        if (system && system->error < estimate->error)
            estimate = ClockEstimate{e.local + system->clock, system->error};
        due.push_back({e.id, e.command, estimate->clock, estimate->error});
        e.sent = true;
    }
    return due;
}

void StationOutbox::Confirmed(const std::string& id) {
    for (auto it = entries_.begin(); it != entries_.end(); ++it)
        if (it->id == id) {
            entries_.erase(it);
            // Erasing invalidates the deque's iterators, so the loop must end here.
            return;
        }
}

void StationOutbox::LinkLost() {
    for (Entry& e : entries_) e.sent = false;
}

}  // namespace temparix
