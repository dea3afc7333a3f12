/*
 * Pure string work for the update check, with no network and no state: one function builds the
 * address to ask, the other takes the version out of the answer's first line.
 */
#include "outputs/updatecheck.h"

namespace temparix {

namespace {
bool IsLetterOrDigit(unsigned char c) {
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}
}  // namespace

std::optional<std::string> VersionFromAnswerLine(const std::string& line) {
    // Positions counted from 1, 0 for none, as the version file's naming rule has them.
    const size_t dash = line.find('-');
    const size_t p = dash == std::string::npos ? 0 : dash + 1;
    const size_t dot = line.rfind('.');
    const size_t d = dot == std::string::npos ? 0 : dot + 1;
    // Keeps the unsigned subtraction below from wrapping: "Temparix-8_15_5.zip" has p 9 and d 16,
    // giving 6 characters from index 9, while "-." has 1 and 2 and stops here.
    if (d <= p + 1) return std::nullopt;
    std::string version = line.substr(p, d - p - 1);
    if (version.size() > 32) return std::nullopt;
    for (char& c : version) {
        if (c == '_') c = '.';
        if (!IsLetterOrDigit(static_cast<unsigned char>(c)) && c != '.' && c != '-')
            return std::nullopt;
    }
    return version;
}

std::string UpdateAddress(const std::string& server, const std::string& product) {
    std::string base = server;
    while (!base.empty() && base.back() == '/') base.pop_back();
    std::string encoded;
    static const char* kHex = "0123456789ABCDEF";
    // Unsigned bytes keep the shifted index within 0 to 15: a space (0x20) becomes %20.
    for (unsigned char c : product) {
        if (IsLetterOrDigit(c) || c == '-' || c == '.' || c == '_' || c == '~') {
            encoded += static_cast<char>(c);
        } else {
            encoded += '%';
            encoded += kHex[c >> 4];
            encoded += kHex[c & 15];
        }
    }
    return base + "/cgi-bin/download/download.cgi?product=" + encoded + "&getversion=1";
}

}  // namespace temparix
