#pragma once

#include <cstdint>
#include <optional>

namespace temparix {

// How the system's wall clock stands against the monotonic counter (the
// one the live view's messages count in, ns), where a time service (NTP,
// PTP) keeps the wall clock and says it is synchronized: the wall clock
// less the counter, and the service's estimated error. Two machines kept so
// give the offset between their counters without any round trip.
struct SystemClockReading {
    int64_t wallMinusCounterNs = 0;
    int64_t errorNs = 0;
};

// Nothing where no time service keeps the clock, or the system cannot say.
std::optional<SystemClockReading> ReadSystemClock();

}  // namespace temparix
