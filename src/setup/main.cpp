// setup: installs Temparix from the archive appended to this program, and,
// started as "setup /u<product>" from the install folder, removes it again.

#include <QApplication>
#include <QMessageBox>
#include <cstdlib>
#include <cstring>
#include <string>

#include "setup/installerconfig.h"
#include "setup/installerwindow.h"
#include "setup/setuplanguage.h"
#include "setup/setuptexts.h"
#include "setup/uninstaller.h"
#include "setup/uninstallwindow.h"

int main(int argc, char** argv) {
    using namespace temparix::setup;
    bool uninstall = false, autostart = false;
    std::string product, directory;
    // Runs before QApplication exists, so that the "/d" form can finish without needing a display.
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        // Takes a pid and a path after it; with fewer arguments the option is ignored.
        if (a == "/d" && i + 2 < argc) {
            // The clean-up copy: no window, no toolkit.
            char* end = nullptr;
            const long pid = std::strtol(argv[i + 1], &end, 10);
            // The whole argument must be a positive number: "12x" stops at the "x" and an empty
            // one gives 0, and neither deletes anything.
            if (end && *end == '\0' && pid > 0)
                FinishSelfDeletion(static_cast<pid_t>(pid), argv[i + 2]);
            return 0;
        }
        if (a.rfind("/u", 0) == 0) {
            uninstall = true;
            // The product is joined to the option: "/uTemparix" gives "Temparix".
            product = a.substr(2);
        } else if (a == "-autostart") {
            autostart = true;
        } else if (a == "-directory" && i + 1 < argc) {
            // Steps over the value too, so a folder name is not read as an option.
            directory = argv[++i];
        }
    }

    QApplication app(argc, argv);
    // Needs the application object, on which the translator is installed.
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
    // The running program is also the installer file, so it reads its own configuration. If that
    // fails, the user gets a note and the window still opens.
    InstallerConfig config = ReadInstallerConfig(self, &openError);
    if (!openError.empty())
        QMessageBox::information(
            nullptr, QStringLiteral("Notiz"),
            QStringLiteral("Open Fehler Modul: %s")
                .replace(QStringLiteral("%s"), QString::fromStdString(openError)));
    InstallerWindow::Options options;
    options.autostart = autostart;
    options.directory = directory;
    // Lives on the stack, so its destructor saves the language after the event loop has ended.
    InstallerWindow window(config, self, places, options);
    window.show();
    return app.exec();
}
