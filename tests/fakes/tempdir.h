#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>

namespace temparix::test {

// A fresh directory in the system's temporary folder, removed with everything
// in it at the end. Its path is UTF-8 with forward slashes on every system.
class TempDir {
  public:
    TempDir() {
        // A name nobody else has: made, not merely looked for.
        std::random_device random;
        const std::filesystem::path base = std::filesystem::temp_directory_path();
        for (int attempt = 0; attempt < 100; ++attempt) {
            const std::filesystem::path candidate =
                base / ("temparix-test-" + std::to_string(random()) + std::to_string(attempt));
            std::error_code ec;
            if (std::filesystem::create_directory(candidate, ec)) {
                const std::u8string text = candidate.generic_u8string();
                path_.assign(text.begin(), text.end());
                return;
            }
        }
    }
    ~TempDir() {
        std::error_code ec;
        std::filesystem::remove_all(
            std::filesystem::path(std::u8string(path_.begin(), path_.end())), ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::string& path() const { return path_; }
    std::string operator/(const std::string& name) const { return path_ + "/" + name; }

  private:
    std::string path_;
};

inline std::filesystem::path Utf8Path(const std::string& path) {
    return std::filesystem::path(std::u8string(path.begin(), path.end()));
}

inline std::string ReadFile(const std::string& path) {
    std::ifstream in(Utf8Path(path), std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

inline void WriteFile(const std::string& path, const std::string& text) {
    std::filesystem::create_directories(Utf8Path(path).parent_path());
    std::ofstream out(Utf8Path(path), std::ios::binary);
    out << text;
}

}  // namespace temparix::test
