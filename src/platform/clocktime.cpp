#include "platform/clocktime.h"

#include <chrono>
#include <climits>

namespace temparix {

namespace {

// The calendar repeats every 400 years, to the weekday; so do the rules of
// summer time for the years to come as far as any system knows them. A moment
// the C library does not convert (before 1970 or after 3000 on some systems)
// is converted in the span of 400 years from 2000 and moved back by whole spans.
constexpr int64_t kSpanYears = 400;
constexpr int64_t kSpanSeconds = 146097LL * 86400;
constexpr int64_t kSpanStart = 946684800;  // 2000-01-01 UTC

int64_t FloorDiv(int64_t a, int64_t b) {
    return a / b - ((a % b != 0) && ((a < 0) != (b < 0)));
}

bool SystemLocalTime(int64_t seconds, std::tm& local) {
    const std::time_t moment = static_cast<std::time_t>(seconds);
#ifdef _WIN32
    return localtime_s(&local, &moment) == 0;
#else
    return localtime_r(&moment, &local) != nullptr;
#endif
}

}  // namespace

WallTime WallNow() {
    // The system clock's epoch is 1970-01-01 UTC everywhere since C++20.
    const int64_t ns = std::chrono::duration_cast<std::chrono::nanoseconds>(
                           std::chrono::system_clock::now().time_since_epoch())
                           .count();
    const int64_t seconds = FloorDiv(ns, 1000000000);
    return {seconds, static_cast<int32_t>(ns - seconds * 1000000000)};
}

bool LocalTimeOf(int64_t seconds, std::tm& local) {
    if (SystemLocalTime(seconds, local)) return true;
    const int64_t spans = FloorDiv(seconds - kSpanStart, kSpanSeconds);
    if (!SystemLocalTime(seconds - spans * kSpanSeconds, local)) return false;
    const int64_t year = local.tm_year + spans * kSpanYears;
    if (year < INT_MIN || year > INT_MAX - 1900) return false;
    local.tm_year = static_cast<int>(year);
    return true;
}

std::optional<int64_t> MomentOfLocalTime(std::tm local) {
    std::tm asked = local;
    const std::time_t direct = std::mktime(&asked);
    if (direct != static_cast<std::time_t>(-1)) return static_cast<int64_t>(direct);
    const int64_t year = local.tm_year + int64_t{1900};
    const int64_t spans = FloorDiv(year - 2000, kSpanYears);
    local.tm_year = static_cast<int>(year - spans * kSpanYears - 1900);
    const std::time_t moment = std::mktime(&local);
    if (moment == static_cast<std::time_t>(-1)) return std::nullopt;
    return static_cast<int64_t>(moment) + spans * kSpanSeconds;
}

}  // namespace temparix
