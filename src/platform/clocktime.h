#pragma once

#include <cstdint>
#include <ctime>
#include <optional>

namespace temparix {

// The wall clock and local time, the same on every system and for any year
// the settings can hold (the C library's own conversions stop at 1970 or
// 3000 on some systems).

struct WallTime {
    int64_t seconds = 0;      // since 1970-01-01 00:00 UTC
    int32_t nanoseconds = 0;  // 0 .. 999 999 999
};
WallTime WallNow();

// The local date and time of a moment; false when the system has none for it.
bool LocalTimeOf(int64_t seconds, std::tm& local);

// The moment of a local date and time (tm_isdst -1: whatever holds on that
// day); nothing when the system cannot say.
std::optional<int64_t> MomentOfLocalTime(std::tm local);

}  // namespace temparix
