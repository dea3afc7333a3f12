/*
 * Turns the argument list into a CommandLine in one pass. Each argument is tried against the four
 * switch names in any case and then, separately, against the exact lower-case options. Whatever is
 * none of those options also goes through the number reader, where a plain word yields 0 and so
 * changes nothing.
 */
#include "app/commandline.h"

#include <cstdint>

namespace temparix {

namespace {

// atol over at most `limit` characters, without overflow: ten digits always fit.
int64_t LeadingNumber(const std::string& text, size_t from, size_t limit) {
    // substr throws when the start lies past the end, so an empty argument becomes an empty part
    // and reads as 0.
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

// Whether the argument is "/name" or "-name" in any case.
bool IsSwitch(const std::string& argument, const char* name) {
    if (argument.size() < 2 || (argument[0] != '/' && argument[0] != '-')) return false;
    size_t i = 1;
    for (; name[i - 1] != '\0'; ++i) {
        if (i >= argument.size()) return false;
        char c = argument[i];
        // Only the argument is raised to upper case, so `name` has to be given in capitals.
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
        if (c != name[i - 1]) return false;
    }
    return i == argument.size();
}

}  // namespace

CommandLine ParseCommandLine(const std::vector<std::string>& arguments) {
    CommandLine line;
    for (const std::string& argument : arguments) {
        if (IsSwitch(argument, "REGSERVER")) line.regServer = true;
        if (IsSwitch(argument, "UNREGSERVER")) line.unregServer = true;
        if (IsSwitch(argument, "AUTOMATION")) line.automation = true;
        if (IsSwitch(argument, "EMBEDDING")) line.embedding = true;
        if (argument == "-register") {
            line.registerOnly = true;
        } else if (argument == "-log") {
            line.logging = true;
        } else if (argument == "-restore") {
            line.restore = true;
        } else {
            const int64_t number = LeadingNumber(argument, 1, 10);
            // The text is rebuilt from the value: "-007" gives "7" and "/12abc" gives "12".
            if (number > 0) line.profileSuffix = std::to_string(number);
        }
    }
    return line;
}

}  // namespace temparix
