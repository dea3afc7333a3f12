/*
 * Reads CLOCK_MONOTONIC as a single nanosecond count, matching the constant frequency; a failed
 * read leaves errno for errorCode() and returns nothing.
 */
#include <cerrno>
#include <ctime>

#include "clock/counter.h"

namespace temparix {

std::optional<int64_t> MonotonicCounter::read() {
    timespec ts{};
    if (clock_gettime(CLOCK_MONOTONIC, &ts) != 0) {
        error_ = errno;
        return std::nullopt;
    }
    return static_cast<int64_t>(ts.tv_sec) * 1000000000 + ts.tv_nsec;
}

int64_t MonotonicCounter::frequency() const {
    return 1000000000;
}

}  // namespace temparix
