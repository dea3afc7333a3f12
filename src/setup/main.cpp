// setup: installs Temparix from the archive appended to this program, and,
// started as "setup /u<product>" from the install folder, removes it again.

#include <QApplication>
#include <QMessageBox>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "setup/installerconfig.h"
#include "setup/installerwindow.h"
#include "setup/setuplanguage.h"
#include "setup/setuptexts.h"
#include "setup/uninstaller.h"
#include "setup/uninstallwindow.h"

#ifdef _WIN32
#include <windows.h>
// After windows.h:
#include <shellapi.h>

#include "platform/files.h"
#endif

namespace {

// The arguments as UTF-8: on Windows from the wide command line, which
// carries every path as the user gave it.
std::vector<std::string> Arguments(int argc, char** argv) {
#ifdef _WIN32
    (void)argc;
    (void)argv;
    std::vector<std::string> out;
    int count = 0;
    if (LPWSTR* wide = CommandLineToArgvW(GetCommandLineW(), &count)) {
        for (int i = 0; i < count; ++i)
            out.push_back(temparix::Utf8Of(std::filesystem::path(wide[i])));
        LocalFree(wide);
    }
    return out;
#else
    return std::vector<std::string>(argv, argv + argc);
#endif
}

}  // namespace

int main(int argc, char** argv) {
    using namespace temparix::setup;
    bool uninstall = false, autostart = false;
    std::string product, directory;
    const std::vector<std::string> args = Arguments(argc, argv);
    for (size_t i = 1; i < args.size(); ++i) {
        const std::string a = args[i];
        if (a == "/d" && i + 2 < args.size()) {
            // The clean-up copy: no window, no toolkit.
            char* end = nullptr;
            const long long uninstaller = std::strtoll(args[i + 1].c_str(), &end, 10);
            if (end && *end == '\0' && uninstaller > 0)
                FinishSelfDeletion(uninstaller, args[i + 2]);
            return 0;
        }
        if (a.rfind("/u", 0) == 0) {
            uninstall = true;
            product = a.substr(2);
        } else if (a == "-autostart") {
            autostart = true;
        } else if (a == "-directory" && i + 1 < args.size()) {
            directory = args[++i];
        }
    }

    QApplication app(argc, argv);
    LoadSetupCatalogue();
    const std::string self = QCoreApplication::applicationFilePath().toStdString();
    const SetupPlaces places = SetupPlaces::ForThisUser();

    if (uninstall) {
        UninstallWindow window(product, self, places);
        window.show();
        if (autostart) {
            // The silent form for scripts: uninstall at once and close.
            window.RunUninstallation();
            window.close();
            return 0;
        }
        return app.exec();
    }

    std::string openError;
    InstallerConfig config = ReadInstallerConfig(self, &openError);
    if (!openError.empty())
        QMessageBox::information(
            nullptr, QStringLiteral("Notiz"),
            QStringLiteral("Open Fehler Modul: %s")
                .replace(QStringLiteral("%s"), QString::fromStdString(openError)));
    InstallerWindow::Options options;
    options.autostart = autostart;
    options.directory = directory;
    InstallerWindow window(config, self, places, options);
    window.show();
    return app.exec();
}
