/*
 * Returns raw performance counter readings, which frequency() scales to seconds; a failed read
 * keeps GetLastError() for errorCode().
 */
#include <windows.h>

#include "clock/counter.h"

namespace temparix {

std::optional<int64_t> MonotonicCounter::read() {
    LARGE_INTEGER count;
    if (!QueryPerformanceCounter(&count)) {
        error_ = static_cast<int>(GetLastError());
        return std::nullopt;
    }
    return static_cast<int64_t>(count.QuadPart);
}

int64_t MonotonicCounter::frequency() const {
    // Fixed at boot, so asked once.
    static const int64_t counts = [] {
        LARGE_INTEGER f;
        // A failed query gives 1, not zero, since the engine divides by this.
        return QueryPerformanceFrequency(&f) ? static_cast<int64_t>(f.QuadPart) : int64_t{1};
    }();
    return counts;
}

}  // namespace temparix
