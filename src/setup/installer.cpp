/*
 * Carries out an installation on a Unix desktop: unpacks the program, writes its launchers, starts
 * it and records how to uninstall it. Install drives the sequence and takes the launcher folders
 * and the registry file from a SetupPlaces, which ForThisUser fills from the environment, the
 * xdg-user-dir tool and the effective user id. DesktopEntry and ShortcutEntry only build text;
 * MakePath and WriteText bring it to disk. A failure to unpack or to store the uninstall entry
 * makes Install return false, while a failed shortcut or program start is only noted in the ui.
 */
#include "setup/installer.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "settings/settingsstore.h"
#include "setup/installsteps.h"

extern char** environ;

namespace temparix::setup {

namespace {

// An unset or empty HOME gives "/", so callers can append a path that begins with a slash.
std::string Home() {
    const char* home = std::getenv("HOME");
    return home && *home ? home : "/";
}

std::string XdgDir(const char* variable, const char* fallback) {
    const char* value = std::getenv(variable);
    // Only an absolute value counts; an unset, empty or relative one gives the fallback below the
    // home folder.
    if (value && *value == '/') return value;
    return Home() + fallback;
}

// Creates every missing parent in turn: "/a/b" makes "/a" at i = 2 and "/a/b" at i = 4. The test i
// > 0 skips the leading slash, whose prefix would be empty. A folder that already exists is no
// error; an empty path returns false.
bool MakePath(const std::string& path) {
    std::string partial;
    for (size_t i = 0; i <= path.size(); ++i) {
        if (i == path.size() || (path[i] == '/' && i > 0)) {
            partial = path.substr(0, i);
            if (mkdir(partial.c_str(), 0755) != 0 && errno != EEXIST) return false;
        }
    }
    return true;
}

// Runs a program and returns the first line it prints, or "".
std::string FirstLineOf(const std::vector<std::string>& argv) {
    int pipeFds[2];
    if (pipe(pipeFds) != 0) return {};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], 1);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    std::vector<char*> args;
    for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    pid_t pid = 0;
    const int spawned = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent must drop its write end before reading, or read would never report the end of the
    // output and the loop would hang.
    close(pipeFds[1]);
    std::string out;
    char buffer[512];
    ssize_t n;
    while (spawned == 0 && (n = read(pipeFds[0], buffer, sizeof buffer)) > 0) out.append(buffer, n);
    close(pipeFds[0]);
    // Collects the finished child, which would otherwise stay behind as a zombie.
    if (spawned == 0) waitpid(pid, nullptr, 0);
    const size_t end = out.find('\n');
    // Without a line break `end` is npos and substr returns the whole output.
    return out.substr(0, end);
}

// The quotes keep a path with blanks together as one argument, and the four special characters get
// a backslash: /opt/a$b becomes "/opt/a\$b".
std::string Quoted(const std::string& path) {
    std::string out = "\"";
    for (char c : path) {
        if (c == '"' || c == '`' || c == '$' || c == '\\') out += '\\';
        out += c;
    }
    return out + "\"";
}

bool WriteText(const std::string& path, const std::string& text) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    const bool ok = std::fwrite(text.data(), 1, text.size(), f) == text.size();
    // fclose stands first so that the file is closed even after a short write. Its result counts
    // because buffered bytes may reach the disk, and fail, only here.
    return std::fclose(f) == 0 && ok;
}

}  // namespace

SetupPlaces SetupPlaces::ForThisUser() {
    SetupPlaces places;
    std::string desktop = FirstLineOf({"xdg-user-dir", "DESKTOP"});
    // A missing tool or an answer that is no absolute path leads to Desktop in the home folder.
    places.desktopFolder = desktop.empty() || desktop[0] != '/' ? Home() + "/Desktop" : desktop;
    places.applicationsFolder = XdgDir("XDG_DATA_HOME", "/.local/share") + "/applications";
    places.servicesFolder = XdgDir("XDG_DATA_HOME", "/.local/share") + "/dbus-1/services";
    places.userStore = SettingsStore::DefaultPath();
    // The machine-wide store lives in the first system configuration folder
    // (/etc/xdg unless $XDG_CONFIG_DIRS says otherwise); only root may write it.
    std::string systemConfig = "/etc/xdg";
    // The variable is a colon-separated list: "/a:/b" gives "/a", and without a colon the whole
    // value is kept.
    if (const char* dirs = std::getenv("XDG_CONFIG_DIRS"); dirs && *dirs == '/') {
        systemConfig = dirs;
        systemConfig = systemConfig.substr(0, systemConfig.find(':'));
    }
    // Without root rights the uninstall entry shares the file that holds the user's settings.
    places.uninstallStore =
        geteuid() == 0 ? systemConfig + "/Brandolimex/machine.reg" : places.userStore;
    places.startProgram = [](const std::string& program, const std::string& folder) {
        return StartDetached(program, {}, folder);
    };
    return places;
}

std::string SetupPlaces::DefaultBaseDirectory() {
    return geteuid() == 0 ? std::string("/opt") : Home() + "/.local/opt";
}

std::string DesktopEntry(const std::string& name, const std::string& program,
                         const std::string& folder, const std::string& arguments) {
    // Only the program path is quoted here, so pass it raw. `arguments` follow unchanged after one
    // blank, and the caller must supply them ready for an Exec line.
    return "[Desktop Entry]\nType=Application\nName=" + name + "\nExec=" + Quoted(program) +
           (arguments.empty() ? std::string() : " " + arguments) + "\nPath=" + folder +
           "\nTerminal=false\n";
}

std::string ShortcutEntry(const std::string& entryTemplate, const std::string& name,
                          const std::string& program, const std::string& folder,
                          const std::string& icon) {
    // These lines go in directly after the [Desktop Entry] header, and the template's own lines
    // for the same keys are dropped below, so that no key appears twice.
    const std::string own = "Exec=" + Quoted(program) + "\nPath=" + folder + "\n" +
                            (icon.empty() ? std::string() : "Icon=" + icon + "\n");
    if (entryTemplate.find("[Desktop Entry]") == std::string::npos)
        return DesktopEntry(name, program, folder) +
               (icon.empty() ? std::string() : "Icon=" + icon + "\n");
    std::string out;
    bool inEntry = false;
    size_t at = 0;
    while (at < entryTemplate.size()) {
        size_t end = entryTemplate.find('\n', at);
        // A last line without a line break still counts; `at` then becomes size + 1 and ends the
        // loop.
        if (end == std::string::npos) end = entryTemplate.size();
        std::string line = entryTemplate.substr(at, end - at);
        at = end + 1;
        // Removes the CR of a CR LF ending, which would make the header comparison below fail.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (!line.empty() && line[0] == '[') {
            // Any other group header switches the filter off, so an Exec line in a [Desktop Action
            // ...] group is copied unchanged.
            inEntry = line == "[Desktop Entry]";
            out += line + "\n";
            if (inEntry) out += own;
            continue;
        }
        // TryExec goes without a replacement, because desktops hide an entry whose TryExec program
        // they cannot find. Icon is dropped even when no new icon is given.
        if (inEntry && (line.rfind("Exec=", 0) == 0 || line.rfind("TryExec=", 0) == 0 ||
                        line.rfind("Path=", 0) == 0 || line.rfind("Icon=", 0) == 0))
            continue;
        out += line + "\n";
    }
    return out;
}

bool StartDetached(const std::string& program, const std::vector<std::string>& arguments,
                   const std::string& folder) {
    // A grandchild of its own session, so it outlives us and nothing waits for it.
    const pid_t child = fork();
    if (child < 0) return false;
    if (child == 0) {
        setsid();
        // The first child ends at once, so the parent's waitpid returns quickly and the orphaned
        // grandchild is adopted by the system. _exit leaves the parent's exit handlers and
        // unflushed stdio buffers alone.
        if (fork() != 0) _exit(0);
        if (!folder.empty() && chdir(folder.c_str()) != 0) _exit(127);
        std::vector<char*> args{const_cast<char*>(program.c_str())};
        for (const auto& a : arguments) args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        // execv does not search PATH, so `program` has to be a path.
        execv(program.c_str(), args.data());
        _exit(127);
    }
    int status = 0;
    waitpid(child, &status, 0);
    // What happens in the grandchild cannot be seen from here; the result tells only whether the
    // program file is executable.
    return access(program.c_str(), X_OK) == 0;
}

bool Install(const InstallerConfig& config, const InstallChoices& choices,
             const SetupPlaces& places, SetupUi& ui) {
    const std::string& D = choices.folder;
    auto step = [&](int progress) {
        ui.Progress(progress);
        ui.Pause(50);
    };
    char text[2048];
    // Unpacking has to come first: the steps below read the entry template and icon from the
    // installed folder and start the program there.
    if (!CopyAndExtract(config, choices, ui)) return false;
    step(90);  // no system-folder files to place on this system

    const std::string program = D + "/" + config.programFile;
    const std::string shortcut = config.product + ".desktop";
    // The program's own entry and icon, where the archive brought them.
    std::string entryTemplate;
    if (std::FILE* f = std::fopen((program + ".desktop").c_str(), "rb")) {
        char buffer[4096];
        size_t n;
        // Bounds the template: after 16 full buffers of 4096 bytes the size is 65536 and the loop
        // ends. A missing file leaves it empty, and ShortcutEntry then builds a plain entry.
        while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0 && entryTemplate.size() < 65536)
            entryTemplate.append(buffer, n);
        std::fclose(f);
    }
    const std::string icon = access((program + ".png").c_str(), R_OK) == 0 ? program + ".png" : "";
    const std::string entry = ShortcutEntry(entryTemplate, config.product, program, D, icon);
    // Desktops start a launcher on the desktop only when it is executable.
    const std::string onDesktop = places.desktopFolder + "/" + shortcut;
    // The steps run in order and stop at the first failure, which is noted without ending the
    // installation.
    if (choices.desktopShortcut &&
        !(MakePath(places.desktopFolder) && WriteText(onDesktop, entry) &&
          chmod(onDesktop.c_str(), 0755) == 0))
        ui.Note("Error writing " + onDesktop);
    step(94);
    if (choices.menuShortcut && !(MakePath(places.applicationsFolder) &&
                                  WriteText(places.applicationsFolder + "/" + shortcut, entry)))
        ui.Note("Error writing " + places.applicationsFolder + "/" + shortcut);
    step(96);
    if (choices.startProgram && !places.startProgram(program, D)) {
        std::snprintf(text, sizeof text, "Error ShellExecuteEx: %s", program.c_str());
        ui.Note(text);
    }
    step(98);

    // The uninstall entry, and a menu entry that runs it.
    char key[512];
    std::snprintf(key, sizeof key, kUninstallKeyFormat, config.product.c_str());
    const std::string uninstall = Quoted(D + "/" + kUninstallerName) + " /u" + config.product;
    bool stored = false;
    {
        SettingsStore store(
            places.uninstallStore, [&](const std::string& m) { ui.Note(m); }, "HKEY_LOCAL_MACHINE");
        // The document is read, given two values and written back rather than started anew, since
        // the file may also hold the user's settings.
        RegDocument hive = store.Read();
        hive.WriteString(key, "DisplayName", config.product);
        hive.WriteString(key, "UninstallString", uninstall);
        if (auto error = store.Write(hive))
            ui.Note("Error writing " + places.uninstallStore + ": " + *error);
        else
            stored = true;
    }
    // What was unpacked and written before stays in place.
    if (!stored) return false;
    MakePath(places.applicationsFolder);
    // DesktopEntry does its own quoting, so the path goes in raw here, unlike in `uninstall`.
    WriteText(places.applicationsFolder + "/" + config.product + "-uninstall.desktop",
              DesktopEntry(config.product + " deinstallieren", D + "/" + kUninstallerName, D,
                           "/u" + config.product));
    ui.Status(ui.Text(QT_TRANSLATE_NOOP("Setup", "Installation fertig.")));
    ui.Progress(100);
    return true;
}

}  // namespace temparix::setup
