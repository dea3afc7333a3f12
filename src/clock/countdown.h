#pragma once

#include <optional>

namespace temparix {

// Date-times as the settings store them: days since 30 December 1899, the
// fraction being the local time of day.

// The local day number of a moment (seconds since 1970-01-01 UTC).
double LocalDayNumber(double epochSeconds);

// Seconds from `nowEpoch` until the local wall-clock moment `target`. A target
// below 1.0 (a time of day alone) means that time today; with `daily` the
// target's date is ignored. The difference is taken between real moments, so a
// daylight-saving change in between does not move the end by an hour. Nothing
// for a target that is not a date the calendar can hold.
std::optional<double> CountdownSeconds(double target, double nowEpoch, bool daily);

}  // namespace temparix
