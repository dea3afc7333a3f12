// Puts an installer file together:
//   mkinstaller <output> <setup program> <configuration> name=path[:mode] ...

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "setup/installerbuilder.h"

// Returns 2 for wrong arguments and 1 when building fails, with the reason on stderr.
int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: %s <output> <setup> <configuration> name=path[:mode]...\n",
                     argv[0]);
        return 2;
    }
    std::vector<temparix::setup::ArchiveEntry> entries;
    for (int i = 4; i < argc; ++i) {
        const std::string argument = argv[i];
        // Splits at the first "=", so the path may contain more of them, but the name may not.
        const size_t eq = argument.find('=');
        if (eq == std::string::npos) {
            std::fprintf(stderr, "not name=path: %s\n", argv[i]);
            return 2;
        }
        temparix::setup::ArchiveEntry e;
        e.name = argument.substr(0, eq);
        e.source = argument.substr(eq + 1);
        // A mode is taken only if everything after the last colon is octal: "app:755" gives the
        // source "app" and mode 0755, while "a:b" and "a:" remain whole paths. A path that itself
        // ends like ":12" needs a mode added.
        const size_t colon = e.source.rfind(':');
        if (colon != std::string::npos && colon + 1 < e.source.size() &&
            e.source.find_first_not_of("01234567", colon + 1) == std::string::npos) {
            e.mode = static_cast<unsigned>(std::strtoul(e.source.c_str() + colon + 1, nullptr, 8));
            e.source.resize(colon);
        }
        entries.push_back(e);
    }
    const std::string error = temparix::setup::BuildInstaller(argv[2], argv[3], entries, argv[1]);
    if (!error.empty()) {
        std::fprintf(stderr, "mkinstaller: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
