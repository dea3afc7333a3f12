#pragma once

#include <cstdint>
#include <string>

namespace temparix::setup {

// What an installer file says about the product it carries: the
// configuration text behind the last marker in the file, and where the
// archive begins.
struct InstallerConfig {
    std::string product;
    std::string programFile;
    std::string notice;
    std::string webAddress;
    int iconId = 1;
    int agreement = 1;
    int languageChoice = 0;
    int64_t archiveOffset = -1;  // just after the "$"; -1 when no configuration was found
    std::string problem;         // why a marker in the file was not taken, if one was not
};

// The 20 marker bytes, built at run time so that this program's own code
// holds no copy of them; only the built-in configuration line does.
std::string InstallerMarker();
inline constexpr size_t kMaxConfigurationBytes = 259;

// Scans the whole file; the last complete configuration wins. `openError`
// gets the system's text when the file cannot be read.
InstallerConfig ReadInstallerConfig(const std::string& path, std::string* openError);
// The fields of one configuration text.
InstallerConfig ParseConfiguration(const std::string& text);

// The configuration line this build of setup carries for its product.
const char* BuiltInConfiguration();

}  // namespace temparix::setup
