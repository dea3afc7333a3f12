// The kernel's word on the wall clock (adjtimex): synchronized by a time
// service or not, and its estimated error.

#include <sys/timex.h>
#include <time.h>

#include "clock/systemclock.h"

namespace temparix {

namespace {
int64_t Ns(const timespec& t) {
    return static_cast<int64_t>(t.tv_sec) * 1'000'000'000 + t.tv_nsec;
}
}  // namespace

std::optional<SystemClockReading> ReadSystemClock() {
    timex tx{};
    tx.modes = 0;  // read only
    const int state = adjtimex(&tx);
    if (state < 0 || state == TIME_ERROR || (tx.status & STA_UNSYNC)) return std::nullopt;
    // The wall clock between two counter readings, the middle taken.
    timespec before{}, wall{}, after{};
    if (clock_gettime(CLOCK_MONOTONIC, &before) != 0 || clock_gettime(CLOCK_REALTIME, &wall) != 0 ||
        clock_gettime(CLOCK_MONOTONIC, &after) != 0)
        return std::nullopt;
    SystemClockReading r;
    r.wallMinusCounterNs = Ns(wall) - (Ns(before) + (Ns(after) - Ns(before)) / 2);
    // The service's estimate (µs), and the readings' own spread.
    r.errorNs = static_cast<int64_t>(tx.esterror) * 1000 + (Ns(after) - Ns(before)) / 2;
    return r;
}

}  // namespace temparix
