/*
 * Turns a time into text and copies it. CopyTime gets the decimal separator from the backend, lets
 * CopyText choose between shown digits and day fraction, logs the result and then passes it to
 * SetText. The separator is an argument, so DayFractionText itself depends on no locale.
 */
#include "outputs/clipboard.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace temparix {

std::string DayFractionText(double seconds, const std::string& separator) {
    const double value = seconds / 86400.0;
    // Infinity and NaN print without an "e", which the parsing below relies on; negative zero
    // would keep its sign.
    if (value == 0 || !std::isfinite(value)) return "0";
    // Rounded to 15 significant digits first: the rounding decides the exponent.
    char scientific[40];
    std::snprintf(scientific, sizeof scientific, "%.14e", value);
    std::string text(scientific);
    const size_t e = text.find('e');
    const int exponent = std::atoi(text.c_str() + e + 1);
    std::string sign;
    std::string digits;
    // Taking only digits and the sign skips whatever decimal point the C library printed.
    for (size_t i = 0; i < e; ++i) {
        if (text[i] == '-') sign = "-";
        if (text[i] >= '0' && text[i] <= '9') digits += text[i];
    }
    while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
    if (exponent < -5 || exponent >= 15) {
        std::string out = sign + digits.substr(0, 1);
        if (digits.size() > 1) out += separator + digits.substr(1);
        return out + "E" + std::to_string(exponent);
    }
    std::string whole, fraction;
    if (exponent < 0) {
        whole = "0";
        // 90 seconds give exponent -3, so two zeros go before the digits: 0.00104166666666667.
        fraction = std::string(static_cast<size_t>(-exponent - 1), '0') + digits;
    } else {
        const size_t wholeDigits = static_cast<size_t>(exponent) + 1;
        // Restores zeros dropped above: 864000 seconds leave "1" with exponent 1, padded to "10".
        if (digits.size() < wholeDigits) digits.append(wholeDigits - digits.size(), '0');
        whole = digits.substr(0, wholeDigits);
        fraction = digits.substr(wholeDigits);
    }
    return sign + whole + (fraction.empty() ? std::string() : separator + fraction);
}

std::string CopyText(bool asValue, const std::string& shownDigits, double seconds,
                     const std::string& separator) {
    return asValue ? DayFractionText(seconds, separator) : shownDigits + "\r\n";
}

void Clipboard::CopyTime(bool asValue, const std::string& shownDigits, double seconds) {
    const std::string text = CopyText(asValue, shownDigits, seconds, DecimalSeparator());
    std::string logged = text;
    // Cuts the line end CopyText added, so even empty digits leave two characters to remove.
    if (!asValue) logged.resize(logged.size() - 2);
    log_("CopyTime(" + logged + ")");
    SetText(text);
}

}  // namespace temparix
