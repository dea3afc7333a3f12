#pragma once

#include <QDate>
#include <QDateTime>
#include <QTime>

namespace temparix {

// The countdown target is stored as a day number with the time of day as its
// fraction, counted from 30 December 1899; the pickers work on dates.

// Where a stored day number can be shown: a real date the pickers hold.
bool ShowableDay(double day);
QDateTime FromDayNumber(double day);
double DayNumber(const QDate& date);
double TimeOfDay(const QTime& t);

}  // namespace temparix
