#pragma once

// What the fuzz targets share: a check that stops the run with a message the
// fuzzer keeps beside the input, and a scratch folder of the process's own.

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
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
        // A name nobody else has: made, not merely looked for.
        std::random_device random;
        for (int attempt = 0; attempt < 100; ++attempt) {
            const std::filesystem::path made = std::filesystem::temp_directory_path() /
                                               ("temparix-fuzz-" + std::to_string(random()));
            std::error_code ec;
            if (std::filesystem::create_directory(made, ec)) {
                std::atexit([] { std::filesystem::remove_all(root); });
                return made;
            }
        }
        std::abort();
    }();
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(root, ec))
        std::filesystem::remove_all(entry.path(), ec);
    return root;
}

}  // namespace temparix::fuzz
