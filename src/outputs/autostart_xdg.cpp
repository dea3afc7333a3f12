// The desktop's autostart folder: $XDG_CONFIG_HOME/autostart/Temparix.desktop.
// Turning it off keeps the file and marks it hidden, so what the user or the
// desktop added to it stays.

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "outputs/autostart.h"

namespace temparix {
namespace {

namespace fs = std::filesystem;

std::string Trim(const std::string& s) {
    const auto b = s.find_first_not_of(" \t");
    const auto e = s.find_last_not_of(" \t\r");
    return b == std::string::npos ? std::string() : s.substr(b, e - b + 1);
}

// The program path as one argument of an Exec line: quoted, with the four
// characters the quoting reserves escaped, then every backslash doubled for
// the file's own string escapes.
std::string ExecArgument(const std::string& path) {
    std::string quoted = "\"";
    for (char c : path) {
        if (c == '"' || c == '`' || c == '$' || c == '\\') quoted += '\\';
        quoted += c;
    }
    quoted += '"';
    std::string escaped;
    for (char c : quoted) {
        if (c == '\\') escaped += '\\';
        escaped += c;
    }
    return escaped;
}

class XdgAutostart final : public Autostart {
  public:
    explicit XdgAutostart(fs::path file) : file_(std::move(file)) {}

    bool IsOn() const override {
        std::ifstream in(file_);
        if (!in) return false;
        bool inEntry = false, hidden = false;
        std::string exec, line;
        while (std::getline(in, line)) {
            line = Trim(line);
            if (!line.empty() && line[0] == '[') {
                inEntry = line == "[Desktop Entry]";
                continue;
            }
            if (!inEntry) continue;
            const auto eq = line.find('=');
            if (eq == std::string::npos) continue;
            const std::string key = Trim(line.substr(0, eq)), value = Trim(line.substr(eq + 1));
            if (key == "Hidden") hidden = value == "true";
            if (key == "Exec") exec = value;
        }
        return !hidden && !exec.empty();
    }

    bool Set(bool on, const std::string& programPath) override {
        std::error_code ec;
        const bool exists = fs::exists(file_, ec);
        if (!on && !exists) return true;  // nothing starts it: nothing to write
        if (on && programPath.find_first_of("\r\n") != std::string::npos) return false;
        // Keep every line of the entry except the ones this box owns.
        std::vector<std::string> lines;
        if (exists) {
            std::ifstream in(file_);
            if (!in) return false;
            std::string line;
            bool inEntry = false;
            while (std::getline(in, line)) {
                const std::string t = Trim(line);
                if (!t.empty() && t[0] == '[') inEntry = t == "[Desktop Entry]";
                const std::string key = Trim(t.substr(0, t.find('=')));
                if (inEntry && t.find('=') != std::string::npos &&
                    (key == "Hidden" || (on && key == "Exec")))
                    continue;
                lines.push_back(line);
            }
        }
        if (lines.empty())
            lines = {"[Desktop Entry]", "Type=Application", "Name=Temparix", "Comment=Stopwatch"};
        // The owned keys go right after the group header.
        auto header = lines.begin();
        while (header != lines.end() && Trim(*header) != "[Desktop Entry]") ++header;
        if (header == lines.end()) header = lines.insert(lines.begin(), "[Desktop Entry]");
        std::vector<std::string> owned;
        if (on) owned.push_back("Exec=" + ExecArgument(programPath) + " -hide");
        owned.push_back(on ? "Hidden=false" : "Hidden=true");
        lines.insert(header + 1, owned.begin(), owned.end());

        fs::create_directories(file_.parent_path(), ec);
        const fs::path temp = file_.string() + ".new";
        {
            std::ofstream out(temp, std::ios::trunc);
            for (const std::string& l : lines) out << l << '\n';
            out.flush();
            if (!out) {
                fs::remove(temp, ec);
                return false;
            }
        }
        fs::rename(temp, file_, ec);
        if (ec) fs::remove(temp, ec);
        return !ec;
    }

  private:
    fs::path file_;
};

}  // namespace

std::unique_ptr<Autostart> Autostart::ForSession() {
    const char* config = std::getenv("XDG_CONFIG_HOME");
    fs::path base;
    if (config && *config)
        base = config;
    else if (const char* home = std::getenv("HOME"))
        base = fs::path(home) / ".config";
    else
        base = ".config";
    return std::make_unique<XdgAutostart>(base / "autostart" / "Temparix.desktop");
}

}  // namespace temparix
