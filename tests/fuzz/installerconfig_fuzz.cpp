// The installer's configuration scan. The input is a whole installer file.
// Property: the scan finds what a plain search finds, the last configuration
// behind a marker that ends in "$" within 259 bytes, and its archive offset.

#include <cstdint>
#include <fstream>
#include <string>

#include "fuzzcheck.h"
#include "setup/installerconfig.h"

using namespace temparix::setup;

namespace {

struct Found {
    std::string text;
    int64_t offset = -1;
};

// The same rule as a search over the whole text.
Found Reference(const std::string& file) {
    const std::string marker = InstallerMarker();
    Found found;
    size_t from = 0;
    while (true) {
        const size_t at = file.find(marker, from);
        if (at == std::string::npos) return found;
        const size_t begin = at + marker.size();
        const size_t dollar = file.find('$', begin);
        if (dollar != std::string::npos && dollar - begin <= kMaxConfigurationBytes) {
            found.text = file.substr(begin, dollar - begin);
            found.offset = static_cast<int64_t>(dollar + 1);
            from = dollar + 1;
        } else {
            // Not a configuration: the search goes on after its longest possible text.
            from = begin + kMaxConfigurationBytes;
            if (from >= file.size()) return found;
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string file(reinterpret_cast<const char*>(data), size);
    const auto path = temparix::fuzz::FreshScratch() / "installer";
    std::ofstream(path, std::ios::binary) << file;

    std::string error;
    const InstallerConfig config = ReadInstallerConfig(path, &error);
    const Found expected = Reference(file);
    FUZZ_CHECK(config.archiveOffset == expected.offset,
               "archive offset " + std::to_string(config.archiveOffset) + " instead of " +
                   std::to_string(expected.offset));
    if (expected.offset >= 0) {
        const InstallerConfig parsed = ParseConfiguration(expected.text);
        FUZZ_CHECK(config.product == parsed.product && config.programFile == parsed.programFile &&
                       config.notice == parsed.notice && config.webAddress == parsed.webAddress &&
                       config.iconId == parsed.iconId && config.agreement == parsed.agreement &&
                       config.languageChoice == parsed.languageChoice,
                   "fields of the last configuration");
        FUZZ_CHECK(config.product.find(' ') == std::string::npos, "product holds a blank");
    }
    return 0;
}
