#pragma once

// What the fuzz targets share: a check that stops the run with a message the
// fuzzer keeps beside the input, and a scratch folder of the process's own.

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#define FUZZ_CHECK(condition, what)                                                  \
    do {                                                                             \
        if (!(condition)) {                                                          \
            std::fprintf(stderr, "%s:%d: property broken: %s\n", __FILE__, __LINE__, \
                         std::string(what).c_str());                                 \
            std::abort();                                                            \
        }                                                                            \
    } while (0)

namespace temparix::fuzz {

// A folder made once per process and emptied before every input.
inline std::filesystem::path FreshScratch() {
    static const std::filesystem::path root = [] {
        std::string templ = (std::filesystem::temp_directory_path() / "temparix-fuzz-XXXXXX");
        if (!mkdtemp(templ.data())) std::abort();
        std::atexit([] { std::filesystem::remove_all(root); });
        return std::filesystem::path(templ);
    }();
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(root, ec))
        std::filesystem::remove_all(entry.path(), ec);
    return root;
}

}  // namespace temparix::fuzz
