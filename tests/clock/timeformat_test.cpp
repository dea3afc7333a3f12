#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "clock/timeformat.h"

namespace temparix {
namespace {

struct FormatCase {
    double seconds;
    int hourDigits;
    int subdivision;
    bool tenths, hundredths, thousandths;
    const char* display;
    const char* lap;  // nullptr: same as display
};

constexpr bool T = true, F = false;

class TimeFormatTest : public ::testing::TestWithParam<FormatCase> {};

TEST_P(TimeFormatTest, RendersDisplayAndLapText) {
    const FormatCase& c = GetParam();
    TimeFormat f{c.hourDigits, c.subdivision, c.tenths, c.hundredths, c.thousandths};
    char text[kTimeTextSize];
    bool sign = FormatDisplayTime(c.seconds, f, text, sizeof text);
    EXPECT_STREQ(text, c.display);
    EXPECT_EQ(sign, c.seconds < 0);
    if (c.seconds >= 0) {
        EXPECT_EQ(FormatLapTime(c.seconds, f), c.lap ? c.lap : c.display);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, TimeFormatTest,
    ::testing::Values(
        // defaults: two hour digits, hundredths
        FormatCase{0, 2, 1, T, T, F, "00:00:00,00", nullptr},
        FormatCase{3723.456, 2, 1, T, T, F, "01:02:03,45", nullptr},
        FormatCase{61.5, 2, 1, T, T, F, "00:01:01,50", nullptr},
        // precision switches
        FormatCase{59.99, 2, 1, F, T, F, "00:00:59", nullptr},
        FormatCase{59.99, 2, 1, F, F, T, "00:00:59", nullptr},
        FormatCase{59.99, 2, 1, T, F, F, "00:00:59,9", nullptr},
        FormatCase{59.99, 2, 1, T, F, T, "00:00:59,9", nullptr},
        FormatCase{59.99, 2, 1, T, T, T, "00:00:59,990", nullptr},
        // 40 ms steps, whatever the precision switches say
        FormatCase{0.039, 2, 25, T, T, F, "00:00:00,00", nullptr},
        FormatCase{0.04, 2, 25, T, T, F, "00:00:00,01", nullptr},
        FormatCase{0.999, 2, 25, F, F, F, "00:00:00,24", nullptr},
        FormatCase{0.999, 2, 0, T, T, T, "00:00:00,24", nullptr},
        // hour digits
        FormatCase{3599.99, 0, 1, T, T, F, "59:59,99", nullptr},
        FormatCase{7325.5, 0, 1, T, T, F, "02:05,50", nullptr},  // total minutes mod 60
        FormatCase{7325.5, -3, 1, F, T, F, "02:05", nullptr},
        FormatCase{0, 5, 1, T, T, F, "00000:00:00,00", nullptr},
        FormatCase{9 * 3600, 1, 1, T, T, F, "9:00:00,00", nullptr},
        FormatCase{123 * 3600 + 4.5, 2, 1, T, F, F, "123:00:04,5", nullptr},
        FormatCase{3723.456, 3, 1, T, T, T, "001:02:03,456", nullptr},
        // below zero: the sign, truncation toward zero, hours past their digits
        FormatCase{-0.004, 2, 1, T, T, F, "-00:00:00,00", nullptr},
        FormatCase{-3723.45, 3, 1, T, T, F, "-001:02:03,45", nullptr},
        FormatCase{359999.99, 2, 1, T, T, T, "99:59:59,990", nullptr},
        FormatCase{359999999.99, 5, 1, T, T, F, "99999:59:59,99", nullptr},
        FormatCase{-100 * 3600, 2, 1, T, T, F, "-100:00:00,00", nullptr},
        FormatCase{-61.5, 0, 1, T, T, F, "-01:01,50", nullptr},
        // a microsecond below a whole hundredth shows the hundredth below; the
        // binary representation of a decimal value does not
        FormatCase{1.229999, 2, 1, T, T, F, "00:00:01,22", nullptr},
        // out-of-range input never runs past the buffer or into undefined casts
        FormatCase{1e12, 2, 1, T, T, T, "1193046:28:15,999", "596523:14:07,999"},
        FormatCase{std::nan(""), 2, 1, T, T, F, "00:00:00,00", nullptr},
        FormatCase{5, 40, 1, F, T, F, "0000000000:00:05", nullptr}));

TEST(TimeFormat, NegativeLapCountsAsZeroAndTextIsCutToTheBuffer) {
    TimeFormat f;
    EXPECT_EQ(FormatLapTime(-5.0, f), "00:00:00,00");
    char small[6];
    std::memset(small, 'x', sizeof small);
    FormatDisplayTime(3723.45, f, small, sizeof small);
    EXPECT_STREQ(small, "01:02");
    FormatDisplayTime(3723.45, f, small, 0);  // no room at all: nothing written
    EXPECT_STREQ(small, "01:02");
}

}  // namespace
}  // namespace temparix
