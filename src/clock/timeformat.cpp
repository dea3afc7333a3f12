#include "clock/timeformat.h"

#include <cstdint>

namespace temparix {

namespace {

constexpr double kRepresentationSlack = 1e-7;

struct Split {
    uint32_t hours, minutes, seconds, milliseconds;
};

// whole seconds truncated toward zero and clamped to `limit`, then the parts.
Split SplitTime(double value, double limit) {
    if (!(value > 0)) value = 0;  // also NaN
    // Decimal times such as 3599.99 are stored a few ulps below their value;
    // truncation must not turn that into the hundredth below. 100 ns is far
    // above that noise at every magnitude the clock reaches and far below
    // anything the display shows.
    value += kRepresentationSlack;
    uint32_t whole = value >= limit ? static_cast<uint32_t>(limit) : static_cast<uint32_t>(value);
    double fraction = (value - whole) * 1000.0;
    uint32_t ms = fraction >= 999.0 ? 999u : static_cast<uint32_t>(fraction);
    uint32_t totalMinutes = whole / 60;
    return Split{totalMinutes / 60, totalMinutes % 60, whole - totalMinutes * 60, ms};
}

// A small writer that never runs past its buffer and always terminates it.
class Writer {
  public:
    Writer(char* out, size_t size)
        : p_(size ? out : nullptr), end_(size ? out + size - 1 : nullptr) {}
    ~Writer() {
        if (p_) *p_ = '\0';
    }
    void put(char c) {
        if (p_ < end_) *p_++ = c;
    }
    void number(uint32_t v, int width) {
        char digits[10];
        int n = 0;
        do {
            digits[n++] = static_cast<char>('0' + v % 10);
            v /= 10;
        } while (v);
        for (int i = n; i < width; ++i) put('0');
        while (n) put(digits[--n]);
    }

  private:
    char* p_;
    char* end_;
};

void Compose(Writer& w, const Split& t, const TimeFormat& f) {
    if (f.hourDigits > 0) {
        w.number(t.hours, f.hourDigits > 10 ? 10 : f.hourDigits);
        w.put(':');
        w.number(t.minutes, 2);
    } else {
        // Without hours the minutes field holds the total minutes modulo 60.
        w.number(t.minutes, 2);
    }
    w.put(':');
    w.number(t.seconds, 2);
    if (f.subdivision != 1) {
        w.put(',');
        w.number(t.milliseconds / 40, 2);
    } else if (!f.tenths) {
        // whole seconds
    } else if (!f.hundredths) {
        w.put(',');
        w.number(t.milliseconds / 100, 1);
    } else if (!f.thousandths) {
        w.put(',');
        w.number(t.milliseconds / 10, 2);
    } else {
        w.put(',');
        w.number(t.milliseconds, 3);
    }
}

}  // namespace

bool FormatDisplayTime(double seconds, const TimeFormat& format, char* out, size_t size) {
    const bool negative = seconds < 0;
    Writer w(out, size);
    if (negative) w.put('-');
    Compose(w, SplitTime(negative ? -seconds : seconds, 4294967295.0), format);
    return negative;
}

TimeParts SplitDisplayTime(double seconds) {
    const bool negative = seconds < 0;
    const Split s = SplitTime(negative ? -seconds : seconds, 4294967295.0);
    return TimeParts{s.hours, s.minutes, s.seconds, s.milliseconds, negative};
}

void FormatLapTime(double seconds, const TimeFormat& format, char* out, size_t size) {
    Writer w(out, size);
    Compose(w, SplitTime(seconds, 2147483647.0), format);
}

std::string FormatLapTime(double seconds, const TimeFormat& format) {
    char text[kTimeTextSize];
    FormatLapTime(seconds, format, text, sizeof text);
    return text;
}

}  // namespace temparix
