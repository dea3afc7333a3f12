/*
 * Finds the configuration text in an installer file and splits it into an InstallerConfig.
 * ReadInstallerConfig scans the file byte by byte for the marker, collects what follows up to a
 * "$" and hands the last complete text to ParseConfiguration. The position behind that "$" becomes
 * archiveOffset, from which Install copies the archive.
 */
#include "setup/installerconfig.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace temparix::setup {

namespace {

// The product this build installs, behind its own copy of the marker. An
// installer file appends its own line after the program, which then wins.
volatile const char kBuiltIn[] =
    "1234567890987654321 Temparix temparix|Temparix - die Stoppuhr mit den großen Ziffern|"
    "https://temparix.example.org/|103|3|1$";

int Number(const std::string& text) {
    // Leading digits like atoi, without overflow.
    long long value = 0;
    size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
    // The limit is tested before each step, so the largest result is 999999999, which fits an int;
    // "1234567890" gives 123456789.
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9' && value < 100000000; ++i)
        value = value * 10 + (text[i] - '0');
    return static_cast<int>(negative ? -value : value);
}

}  // namespace

std::string InstallerMarker() {
    return std::string("1234567890") + "987654321 ";
}

const char* BuiltInConfiguration() {
    return const_cast<const char*>(kBuiltIn);
}

InstallerConfig ParseConfiguration(const std::string& text) {
    InstallerConfig c;
    std::string first = text;
    if (text.find('|') != std::string::npos) {
        std::vector<std::string> fields;
        size_t start = 0;
        while (true) {
            size_t bar = text.find('|', start);
            fields.push_back(text.substr(start, bar == std::string::npos ? bar : bar - start));
            if (bar == std::string::npos) break;
            start = bar + 1;
        }
        // Missing fields become empty text, and so 0 as numbers; fields past the sixth are
        // ignored.
        fields.resize(6 > fields.size() ? 6 : fields.size());
        first = fields[0];
        c.notice = fields[1];
        c.webAddress = fields[2];
        c.iconId = Number(fields[3]);
        c.agreement = Number(fields[4]);
        c.languageChoice = Number(fields[5]);
    }
    // The first field holds two names split at its first space: "Temparix temparix" gives the
    // product Temparix and the program temparix. Later spaces belong to the program.
    const size_t blank = first.find(' ');
    c.product = first.substr(0, blank);
    c.programFile = blank == std::string::npos ? std::string() : first.substr(blank + 1);
    return c;
}

InstallerConfig ReadInstallerConfig(const std::string& path, std::string* openError) {
    InstallerConfig result;
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) {
        if (openError) *openError = std::strerror(errno);
        return result;
    }
    const std::string marker = InstallerMarker();
    // How much of the marker still matches after a mismatch, so that a marker
    // right behind a partial one (a program ending in "1", say) is found.
    std::vector<size_t> fallback(marker.size() + 1, 0);
    // fallback[n] is the length of the longest shorter start of the marker that also ends its
    // first n bytes. Here only fallback[19] isn't 0: when a "2" follows "1234567890987654321", the
    // final 1 counts as a new start and the match goes on with 2 bytes.
    for (size_t i = 1, k = 0; i < marker.size(); ++i) {
        while (k > 0 && marker[i] != marker[k]) k = fallback[k];
        if (marker[i] == marker[k]) ++k;
        fallback[i + 1] = k;
    }
    // This state lives outside the read loop, so a marker or text that crosses a chunk boundary is
    // still found.
    size_t matched = 0;
    bool collecting = false;
    std::string buffer;
    std::string best;
    int64_t bestOffset = -1;
    int64_t position = 0;
    std::string problem;
    char chunk[65536];
    size_t got;
    while ((got = std::fread(chunk, 1, sizeof chunk, file)) > 0) {
        for (size_t i = 0; i < got; ++i, ++position) {
            const char byte = chunk[i];
            if (collecting) {
                if (byte == '$') {
                    // A complete text replaces an earlier one and clears the problem left by a
                    // broken one before it.
                    best = buffer;
                    bestOffset = position + 1;
                    collecting = false;
                    problem.clear();
                } else if (buffer.size() == kMaxConfigurationBytes) {
                    // Longer than any configuration may be: not one.
                    problem = "configuration text longer than 259 bytes";
                    collecting = false;
                } else {
                    buffer.push_back(byte);
                }
                if (collecting) continue;
            }
            while (matched > 0 && byte != marker[matched]) matched = fallback[matched];
            if (byte == marker[matched] && ++matched == marker.size()) {
                matched = 0;
                collecting = true;
                buffer.clear();
            }
        }
    }
    std::fclose(file);
    // A broken text at the end doesn't discard a complete one found before; the result then holds
    // both the configuration and the problem.
    if (collecting) problem = "marker without a \"$\"";
    if (bestOffset >= 0) {
        result = ParseConfiguration(best);
        result.archiveOffset = bestOffset;
    }
    result.problem = problem;
    return result;
}

}  // namespace temparix::setup
