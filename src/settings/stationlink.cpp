/*
 * Converts between a station link as text and its host, port and token. Parsing walks the trimmed
 * text from left to right with one position, and each part must begin where the last one ended;
 * the first mismatch ends it with a reason. StationLinkText puts the parts back in the same form.
 */
#include "settings/stationlink.h"

#include <cctype>

namespace temparix {

namespace {

// The cast matters because isalnum is undefined for negative char values.
bool TokenCharacter(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_';
}

bool HostCharacter(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '.';
}

std::optional<StationLink> Refuse(std::string* why, const char* reason) {
    if (why) *why = reason;
    return std::nullopt;
}

}  // namespace

std::optional<StationLink> ParseStationLink(const std::string& text, std::string* why) {
    if (why) why->clear();
    const size_t first = text.find_first_not_of(" \t\r\n");
    // Blank input gives no link and an empty reason, which lets a caller tell it from a refused
    // link.
    if (first == std::string::npos) return std::nullopt;
    const std::string link = text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
    const std::string scheme = "http://";
    if (link.compare(0, scheme.size(), scheme) != 0)
        return Refuse(why, "the link begins with http:// (the clock's Live page shows it)");
    size_t at = scheme.size();
    StationLink result;
    if (at < link.size() && link[at] == '[') {
        const size_t close = link.find(']', at);
        if (close == std::string::npos) return Refuse(why, "an IPv6 address ends with ]");
        // The host is stored without its brackets, and only its characters are checked, not the
        // structure of the address.
        result.host = link.substr(at + 1, close - at - 1);
        for (char c : result.host)
            if (!std::isxdigit(static_cast<unsigned char>(c)) && c != ':' && c != '.')
                return Refuse(why, "not an IPv6 address in the brackets");
        at = close + 1;
    } else {
        const size_t end = link.find_first_of(":/?", at);
        result.host = link.substr(at, end == std::string::npos ? std::string::npos : end - at);
        for (char c : result.host)
            if (!HostCharacter(c)) return Refuse(why, "the host is a name or an address");
        at = end == std::string::npos ? link.size() : end;
    }
    if (result.host.empty()) return Refuse(why, "the link names no host");
    // There is no default port: a link that ends after the host is refused.
    if (at >= link.size() || link[at] != ':') return Refuse(why, "the link names no port");
    ++at;
    uint32_t port = 0;
    size_t digits = 0;
    // Six digits are enough to see that a port is too large, as with 65536, and keep the sum far
    // below overflow.
    while (at < link.size() && std::isdigit(static_cast<unsigned char>(link[at])) && digits < 6) {
        port = port * 10 + static_cast<uint32_t>(link[at++] - '0');
        ++digits;
    }
    if (digits == 0 || port == 0 || port > 65535) return Refuse(why, "the port is 1 to 65535");
    result.port = static_cast<uint16_t>(port);
    const std::string query = "/?token=";
    if (link.compare(at, query.size(), query) != 0)
        return Refuse(why, "the link carries the control token (/?token=…)");
    // Everything to the end belongs to the token, so a further parameter fails on its & below.
    result.token = link.substr(at + query.size());
    if (result.token.empty() || result.token.size() > 256)
        return Refuse(why, "the link carries the control token (/?token=…)");
    for (char c : result.token)
        if (!TokenCharacter(c)) return Refuse(why, "the token holds letters, digits, - and _ only");
    return result;
}

std::string StationLinkText(const StationLink& link) {
    // A colon occurs in a parsed host only if it came in brackets, so they are put back to keep it
    // apart from the port.
    const bool v6 = link.host.find(':') != std::string::npos;
    return "http://" + (v6 ? "[" + link.host + "]" : link.host) + ":" + std::to_string(link.port) +
           "/?token=" + link.token;
}

}  // namespace temparix
