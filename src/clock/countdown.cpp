/*
 * Converts between real moments and the settings' local day numbers, and measures the seconds left
 * to a target. CountdownSeconds borrows today's date from LocalDayNumber when the target has none,
 * splits the number into date and time of day, and has MomentOfLocalTime turn these into a real
 * moment before subtracting the present one. The two civil-date helpers are inverses of each
 * other.
 */
#include "clock/countdown.h"

#include "platform/clocktime.h"

#include <cmath>
#include <cstdint>
#include <ctime>

namespace temparix {

namespace {

// Days from 1970-01-01 to a civil date (proleptic Gregorian).
int64_t DaysFromCivil(int64_t y, int m, int d) {
    // Years are counted from March, so January and February belong to the year before and a leap
    // day comes last.
    y -= m <= 2;
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const int64_t yoe = y - era * 400;
    const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

void CivilFromDays(int64_t z, int64_t& y, int& m, int& d) {
    z += 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const int64_t doe = z - era * 146097;
    const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const int64_t mp = (5 * doy + 2) / 153;
    d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    y = yoe + era * 400 + (m <= 2);
}

// This is -25569, so adding it to a day number gives days since 1970: 25569 becomes 0.
const int64_t kDayNumberOffset = DaysFromCivil(1899, 12, 30);  // day 0 of the settings

// The range of dates the settings' date-time can hold: years 100 to 9999.
constexpr double kFirstDay = -657434.0;
constexpr double kLastDay = 2958466.0;

}  // namespace

double LocalDayNumber(double epochSeconds) {
    // Floor, not truncation, keeps the fraction positive before 1970: -0.25 gives -1 and 0.75.
    const auto whole = static_cast<int64_t>(std::floor(epochSeconds));
    std::tm local{};
    // A moment the system has no local time for counts in UTC.
    if (!LocalTimeOf(whole, local))
        return epochSeconds / 86400.0 - static_cast<double>(kDayNumberOffset);
    const double secondOfDay = local.tm_hour * 3600.0 + local.tm_min * 60.0 + local.tm_sec +
                               (epochSeconds - std::floor(epochSeconds));
    const int64_t day =
        DaysFromCivil(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday) - kDayNumberOffset;
    return static_cast<double>(day) + secondOfDay / 86400.0;
}

std::optional<double> CountdownSeconds(double target, double nowEpoch, bool daily) {
    if (!std::isfinite(target) || !std::isfinite(nowEpoch)) return std::nullopt;
    if (daily) target -= std::floor(target);
    // A time already past today is not moved to tomorrow: 0.75 (18:00) asked at 20:00 gives about
    // -7200.
    if (target < 1.0) target += std::floor(LocalDayNumber(nowEpoch));
    // Checked before the cast and the calendar arithmetic below; the upper bound, 1 January 10000,
    // is itself excluded.
    if (target < kFirstDay || target >= kLastDay) return std::nullopt;

    const double wholeDays = std::floor(target);
    double secondOfDay = (target - wholeDays) * 86400.0;
    // A millisecond shy of a whole second is that second (the stored fraction is binary).
    secondOfDay = std::round(secondOfDay * 1000.0) / 1000.0;
    int64_t y = 0;
    int m = 0, d = 0;
    CivilFromDays(static_cast<int64_t>(wholeDays) + kDayNumberOffset, y, m, d);

    std::tm local{};
    local.tm_year = static_cast<int>(y - 1900);
    local.tm_mon = m - 1;
    local.tm_mday = d;
    const double wholeSeconds = std::floor(secondOfDay);
    const int sec = static_cast<int>(wholeSeconds);
    local.tm_hour = sec / 3600;
    local.tm_min = sec / 60 % 60;
    local.tm_sec = sec % 60;
    local.tm_isdst = -1;  // whatever holds on that day
    const std::optional<int64_t> moment = MomentOfLocalTime(local);
    if (!moment) return std::nullopt;
    // std::tm holds whole seconds only, so the fraction is added back here.
    return static_cast<double>(*moment) + (secondOfDay - wholeSeconds) - nowEpoch;
}

}  // namespace temparix
