/*
 * Converts between Qt dates and times and day numbers whose fraction is the time of day: 1.25 is
 * 31 December 1899, 06:00.
 */
#include "ui/settings/targetday.h"

#include <algorithm>
#include <cmath>

namespace temparix {

namespace {
const QDate kDayZero(1899, 12, 30);
}  // namespace

bool ShowableDay(double day) {
    return std::isfinite(day) && day >= -657434.0 && day < 2958466.0;  // years 100..9999
}

QDateTime FromDayNumber(double day) {
    // Floor, unlike truncation, keeps the fraction positive before day zero: -0.25 is day -1 at
    // 18:00.
    const double whole = std::floor(day);
    const auto ms = static_cast<int>(std::lround((day - whole) * 86400000.0));
    return QDateTime(kDayZero.addDays(static_cast<qint64>(whole)),
                     QTime::fromMSecsSinceStartOfDay(std::min(ms, 86399999)));
}

double DayNumber(const QDate& date) {
    return static_cast<double>(kDayZero.daysTo(date));
}

double TimeOfDay(const QTime& t) {
    return t.msecsSinceStartOfDay() / 86400000.0;
}

}  // namespace temparix
