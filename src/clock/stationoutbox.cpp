#include "clock/stationoutbox.h"

#include <utility>

namespace temparix {

StationOutbox::StationOutbox(std::string station, uint64_t next)
    : station_(std::move(station)), next_(next) {}

std::string StationOutbox::Id(uint64_t number) const {
    return station_ + ":" + std::to_string(number);
}

uint64_t StationOutbox::Take(const std::string& command, int64_t local) {
    entries_.push_back({next_, command, local, false});
    return next_++;
}

std::vector<StationOutbox::Outgoing> StationOutbox::Due(const ClockOffset& offset) {
    std::vector<Outgoing> due;
    for (Entry& e : entries_) {
        if (e.sent) continue;
        const auto estimate = offset.ToClock(e.local);
        if (!estimate) break;  // nothing goes out before the offset is known
        due.push_back({Id(e.number), e.command, estimate->clock, estimate->error});
        e.sent = true;
    }
    return due;
}

void StationOutbox::Confirmed(const std::string& id) {
    for (auto it = entries_.begin(); it != entries_.end(); ++it)
        if (Id(it->number) == id) {
            entries_.erase(it);
            return;
        }
}

void StationOutbox::LinkLost() {
    for (Entry& e : entries_) e.sent = false;
}

}  // namespace temparix
