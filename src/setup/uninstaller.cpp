#include "setup/uninstaller.h"

#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>

#include "settings/settingsstore.h"
#include "setup/installsteps.h"

namespace temparix::setup {

namespace {

// The program an activation file starts: its Exec line's first word, quoted
// as the bus reads it.
std::string ActivatedProgram(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("Exec=", 0) != 0) continue;
        std::string program;
        size_t i = 5;
        if (i < line.size() && line[i] == '"') {
            for (++i; i < line.size() && line[i] != '"'; ++i) {
                if (line[i] == '\\' && i + 1 < line.size()) ++i;
                program.push_back(line[i]);
            }
        } else {
            program = line.substr(i, line.find(' ', i) - i);
        }
        return program;
    }
    return {};
}

// The bus would start a program that is gone: its activation file goes with
// it, but only when it names a program in the folder removed.
void RemoveActivationFile(const std::string& product, const std::string& folder,
                          const std::string& servicesFolder) {
    if (servicesFolder.empty()) return;
    const std::string file = servicesFolder + "/" + product + ".Control.service";
    std::string inside = folder;
    while (inside.size() > 1 && inside.back() == '/') inside.pop_back();
    inside += "/";
    const std::string program = ActivatedProgram(file);
    if (program.rfind(inside, 0) == 0 && program.find("/../") == std::string::npos)
        unlink(file.c_str());
}

}  // namespace

void Uninstall(const std::string& product, const std::string& folder, const SetupPlaces& places,
               SetupUi& ui) {
    ui.Status(ui.Text(QT_TRANSLATE_NOOP("Setup", "Deinstallation starten...")));
    if (chdir(folder.c_str()) != 0) {
        // Nothing to do in a folder that is not there.
    }
    RemoveInstalledFiles(folder, ui);

    unlink((places.desktopFolder + "/" + product + ".desktop").c_str());
    unlink((places.applicationsFolder + "/" + product + ".desktop").c_str());
    unlink((places.applicationsFolder + "/" + product + "-uninstall.desktop").c_str());
    RemoveActivationFile(product, folder, places.servicesFolder);

    {
        SettingsStore user(places.userStore, nullptr);
        RegDocument hive = user.Read();
        if (hive.DeleteKey("Software\\Brandolimex\\" + product)) (void)user.Write(hive);
    }
    {
        SettingsStore machine(places.uninstallStore, nullptr, "HKEY_LOCAL_MACHINE");
        RegDocument hive = machine.Read();
        char key[512];
        std::snprintf(key, sizeof key, kUninstallKeyFormat, product.c_str());
        if (hive.DeleteKey(key)) (void)machine.Write(hive);
    }
    ui.Status(ui.Text(QT_TRANSLATE_NOOP("Setup", "Deinstallation abgeschlossen.")));
}

bool StartSelfDeletion(const std::string& self) {
    const char* tmp = std::getenv("TMPDIR");
    std::string copy = std::string(tmp && *tmp == '/' ? tmp : "/tmp") + "/DelXXXXXX";
    int out = mkstemp(copy.data());
    if (out < 0) return false;
    int in = open(self.c_str(), O_RDONLY | O_CLOEXEC);
    bool ok = in >= 0;
    char block[65536];
    ssize_t got;
    while (ok && (got = read(in, block, sizeof block)) > 0)
        ok = write(out, block, static_cast<size_t>(got)) == got;
    if (in >= 0) close(in);
    fchmod(out, 0700);
    close(out);
    if (!ok || !StartDetached(copy, {"/d", std::to_string(getpid()), self}, "/")) {
        unlink(copy.c_str());
        return false;
    }
    return true;
}

void FinishSelfDeletion(long long uninstaller, const std::string& path) {
    const auto pid = static_cast<pid_t>(uninstaller);
    // Only an uninstaller is ever deleted this way, whatever the command line says.
    const size_t name = path.find_last_of('/');
    struct stat st {};
    if (name == std::string::npos || path.substr(name + 1) != kUninstallerName ||
        lstat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
        return;
    // Wait for the uninstaller to end: a process descriptor where the kernel
    // has one, else polling its pid.
    const int fd = static_cast<int>(syscall(SYS_pidfd_open, pid, 0));
    if (fd >= 0) {
        pollfd p{fd, POLLIN, 0};
        while (poll(&p, 1, -1) < 0 && errno == EINTR) {
        }
        close(fd);
    } else {
        while (kill(pid, 0) == 0 || errno == EPERM) usleep(50000);
    }
    unlink(path.c_str());
    if (chdir("/") != 0) {
        // The folder can be removed from anywhere; this only lets go of it.
    }
    const size_t slash = path.find_last_of('/');
    if (slash != std::string::npos && slash > 0) rmdir(path.substr(0, slash).c_str());
    // The temporary copy goes last: a running program may delete its own file.
    char self[PATH_MAX];
    const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
    if (n > 0) {
        self[n] = '\0';
        unlink(self);
    }
}

}  // namespace temparix::setup
