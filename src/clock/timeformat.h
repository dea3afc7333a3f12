#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "settings/settings.h"

namespace temparix {

// The shape of a rendered time: hour digits (`hourDigits`), subdivision (`secondSubdivision`: 1
// decimal, otherwise 40 ms steps) and the precision switches (`showTenths` tenths, `showHundredths`
// hundredths, `showThousandths` thousandths).
struct TimeFormat {
    int hourDigits = 2;
    int subdivision = 1;
    bool tenths = true;
    bool hundredths = true;
    bool thousandths = false;

    static TimeFormat From(const Settings& s) {
        return TimeFormat{s.hourDigits, s.secondSubdivision, s.showTenths, s.showHundredths,
                          s.showThousandths};
    }
};

// Room for the longest text any shape can produce, with its terminating NUL.
inline constexpr size_t kTimeTextSize = 32;

// The clock display: "-" below zero, hours at least hourDigits wide (left out
// when hourDigits is 0 or less), ":" and "," whatever the locale. Every part
// truncates toward zero. Returns whether the minus sign is shown. Never
// allocates; the text is cut to fit `size`.
bool FormatDisplayTime(double seconds, const TimeFormat& format, char* out, size_t size);

// The parts of a displayed time, as the display splits it (its absolute
// value, truncated toward zero).
struct TimeParts {
    uint32_t hours, minutes, seconds, milliseconds;
    bool negative;
};
TimeParts SplitDisplayTime(double seconds);

// A lap time in the same shape, without a sign (a negative value counts as 0).
void FormatLapTime(double seconds, const TimeFormat& format, char* out, size_t size);
std::string FormatLapTime(double seconds, const TimeFormat& format);

}  // namespace temparix
