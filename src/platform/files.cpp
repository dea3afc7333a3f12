// The parts of files.h that std::filesystem makes the same everywhere.

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <system_error>
#include <vector>

#include "platform/files.h"

namespace temparix {

namespace fs = std::filesystem;

// The text goes in as char8_t, which std::filesystem takes as UTF-8 on every system; plain char
// would be read in the system's own narrow encoding, the code page on Windows.
fs::path PathOf(std::string_view utf8) {
    return fs::path(std::u8string(utf8.begin(), utf8.end()));
}

std::string Utf8Of(const fs::path& path) {
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
}

// "a/b.ini" gives "a" and "b.ini" gives ".", so the result is never empty and can be opened or
// have a name joined to it.
std::string FolderOf(const std::string& path) {
    const fs::path parent = PathOf(path).parent_path();
    return parent.empty() ? std::string(".") : Utf8Of(parent);
}

std::string NameOf(const std::string& path) {
    return Utf8Of(PathOf(path).filename());
}

bool MakeFolders(const std::string& folder) {
    if (folder.empty()) return true;
    const fs::path path = PathOf(folder);
    std::error_code ec;
    if (fs::is_directory(path, ec)) return true;
    // From the nearest folder that is there down; each one made is the
    // user's alone, as the settings and the log are.
    std::vector<fs::path> missing;
    // Climbs until something exists: with only "a" there, "a/b/c" collects "a/b/c", then "a/b".
    // The break ends the climb at a root, which is its own parent and would otherwise loop
    // forever.
    for (fs::path p = path; !p.empty() && !fs::exists(p, ec); p = p.parent_path()) {
        missing.push_back(p);
        if (p == p.parent_path()) break;
    }
    // Backwards, so that each parent is made before its child. A folder that turns out to be there
    // already, made by another process in the meantime or listed twice through a trailing
    // separator, counts as made and keeps its permissions.
    for (auto it = missing.rbegin(); it != missing.rend(); ++it) {
        if (fs::create_directory(*it, ec)) {
            fs::permissions(*it, fs::perms::owner_all, fs::perm_options::replace, ec);
        } else if (!fs::is_directory(*it, ec)) {
            errno = ec ? ec.value() : ENOTDIR;
            return false;
        }
    }
    if (fs::is_directory(path, ec)) return true;
    errno = ENOTDIR;
    return false;
}

std::FILE* OpenFile(const std::string& path, const char* mode) {
#ifdef _WIN32
    std::wstring wide;
    for (const char* c = mode; *c; ++c) wide += static_cast<wchar_t>(*c);
    // Without "b" the Windows C library would translate line ends and treat Ctrl+Z as the end when
    // reading; "r" becomes "rb" here, and "a+" becomes "a+b".
    if (wide.find(L'b') == std::wstring::npos) wide += L'b';
    return _wfopen(PathOf(path).c_str(), wide.c_str());
#else
    return std::fopen(path.c_str(), mode);
#endif
}

std::optional<std::string> ReadWholeFile(const std::string& path, int* error) {
#ifdef _WIN32
    std::FILE* file = OpenFile(path, "rb");
#else
    std::FILE* file = std::fopen(path.c_str(), "rbe");
#endif
    if (!file) {
        if (error) *error = errno;
        return std::nullopt;
    }
    std::string data;
    char buffer[65536];
    size_t n = 0;
    while ((n = std::fread(buffer, 1, sizeof buffer, file)) > 0) data.append(buffer, n);
    // fread gives 0 both at the end and on an error, so ferror has to tell them apart. errno is
    // kept before fclose, which may change it. After an error the part already read is dropped,
    // and an empty file yields an empty string, not nothing.
    const bool failed = std::ferror(file) != 0;
    const int saved = errno;
    std::fclose(file);
    if (failed) {
        if (error) *error = saved;
        return std::nullopt;
    }
    return data;
}

namespace {

// A folder from the environment when it is an absolute path.
std::optional<std::string> AbsoluteFromEnvironment(const char* name) {
    const char* value = std::getenv(name);
    // Unset, empty and relative values all count as not given, and the caller goes on to its
    // default.
    if (!value || !*value || !PathOf(value).is_absolute()) return std::nullopt;
    return std::string(value);
}

}  // namespace

std::string UserConfigFolder() {
#ifdef _WIN32
    if (auto folder = AbsoluteFromEnvironment("APPDATA")) return *folder;
#else
    if (auto folder = AbsoluteFromEnvironment("XDG_CONFIG_HOME")) return *folder;
#endif
    const char* home = std::getenv("HOME");
    // Names the folder without making it; with no HOME the result is relative to the working
    // directory, "./.config".
    return std::string(home && *home ? home : ".") + "/.config";
}

std::string UserStateFolder() {
#ifdef _WIN32
    if (auto folder = AbsoluteFromEnvironment("LOCALAPPDATA")) return *folder;
#else
    if (auto folder = AbsoluteFromEnvironment("XDG_STATE_HOME")) return *folder;
#endif
    const char* home = std::getenv("HOME");
    return std::string(home && *home ? home : ".") + "/.local/state";
}

}  // namespace temparix
