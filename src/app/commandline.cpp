#include "app/commandline.h"

#include <cstdint>

namespace temparix {

namespace {

// atol over at most `limit` characters, without overflow: ten digits always fit.
int64_t LeadingNumber(const std::string& text, size_t from, size_t limit) {
    std::string part = from < text.size() ? text.substr(from, limit) : std::string();
    size_t i = 0;
    while (i < part.size() && (part[i] == ' ' || (part[i] >= '\t' && part[i] <= '\r'))) ++i;
    bool negative = false;
    if (i < part.size() && (part[i] == '+' || part[i] == '-')) negative = part[i++] == '-';
    int64_t value = 0;
    for (; i < part.size() && part[i] >= '0' && part[i] <= '9'; ++i)
        value = value * 10 + (part[i] - '0');
    return negative ? -value : value;
}

}  // namespace

CommandLine ParseCommandLine(const std::vector<std::string>& arguments) {
    CommandLine line;
    for (const std::string& argument : arguments) {
        if (argument == "-register") {
            line.registerOnly = true;
        } else if (argument == "-log") {
            line.logging = true;
        } else {
            const int64_t number = LeadingNumber(argument, 1, 10);
            if (number > 0) line.profileSuffix = std::to_string(number);
        }
    }
    return line;
}

}  // namespace temparix
