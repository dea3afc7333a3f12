#include "outputs/speech.h"

#include <dirent.h>

#include <climits>
#include <cmath>

namespace temparix {
namespace {

// The integer that starts at `at` after blanks; 0 when none; nothing when
// it does not fit an int.
std::optional<long long> NumberAt(const std::string& text, size_t at) {
    while (at < text.size() && text[at] == ' ') ++at;
    long long value = 0;
    for (; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at) {
        value = value * 10 + (text[at] - '0');
        if (value > INT_MAX) return std::nullopt;
    }
    return value;
}

}  // namespace

std::optional<int> ClipKey(const std::string& name) {
    if (name.find(".wav") == std::string::npos && name.find(".mp3") == std::string::npos)
        return std::nullopt;
    const size_t dash = name.find('-');
    const std::optional<long long> minutes = NumberAt(name, 0);
    const std::optional<long long> seconds =
        NumberAt(name, dash == std::string::npos ? 0 : dash + 1);
    if (!minutes || !seconds) return std::nullopt;
    const long long key = *minutes * 60 + *seconds;
    if (key > INT_MAX) return std::nullopt;
    return static_cast<int>(key);
}

void Speech::LoadSpeechTable(const std::string& folder) {
    table_.clear();
    if (DIR* d = opendir(folder.c_str())) {
        while (dirent* e = readdir(d)) {
            const std::string name = e->d_name;
            if (name == "." || name == "..") continue;
            if (const std::optional<int> key = ClipKey(name)) table_[*key] = folder + "/" + name;
        }
        closedir(d);
    }
    busy_ = false;
}

void Speech::SpeakDue(double seconds) {
    // A mark is spoken once while the time is near it: a clip that ended,
    // or failed, inside the window is not asked for again at the next tick.
    if (spoken_ && std::fabs(*spoken_ - seconds) >= 0.1) spoken_.reset();
    for (const auto& [key, path] : table_) {
        if (std::fabs(key - seconds) < 0.1 && !busy_ && spoken_ != key) {
            busy_ = true;
            spoken_ = key;
            request_(path);
        }
    }
}

}  // namespace temparix
