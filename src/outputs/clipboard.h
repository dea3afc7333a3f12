#pragma once

#include <functional>
#include <string>

namespace temparix {

// A time as spreadsheets store it, a fraction of a day, written with up to 15
// significant digits and the given decimal separator: fixed point from
// 0.00001 on ("0,00104166666666667"), below that with an exponent
// ("5,78703703703704E-6"); trailing zeros dropped, 0 as "0".
std::string DayFractionText(double seconds, const std::string& separator);

// What a copy of the time puts on the clipboard: the digits as they show,
// with a line end, or the day fraction without one.
std::string CopyText(bool asValue, const std::string& shownDigits, double seconds,
                     const std::string& separator);

// Copying the current time to the system clipboard. Failures of the
// clipboard are not reported: a copy is a convenience, the clock goes on.
class Clipboard {
  public:
    explicit Clipboard(std::function<void(const std::string&)> log) : log_(std::move(log)) {}

    void CopyTime(bool asValue, const std::string& shownDigits, double seconds);

    // The backend: the decimal separator of the user's locale, and the
    // clipboard itself.
    static std::string DecimalSeparator();
    static void SetText(const std::string& text);

  private:
    std::function<void(const std::string&)> log_;
};

}  // namespace temparix
