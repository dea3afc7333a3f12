// Temparix: a stopwatch and countdown timer with large digits.

#include <QApplication>
#include <QSessionManager>
#include <string>
#include <vector>

#include "app/commandline.h"
#include "app/sessionend.h"
#include "settings/settingsstore.h"
#include "ui/mainwindow.h"

int main(int argc, char** argv) {
    std::vector<std::string> arguments(argv + 1, argv + argc);
    const temparix::CommandLine line = temparix::ParseCommandLine(arguments);

    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Temparix"));
    QApplication::setOrganizationName(QStringLiteral("Brandolimex"));
    if (line.registerOnly) return 0;

    temparix::MainWindow window(line, QCoreApplication::applicationDirPath(),
                                QString::fromStdString(temparix::SettingsStore::DefaultPath()));

    // The end of the desktop session saves the settings whatever the noise
    // control says, then ends the program as an ordinary close would.
    QObject::connect(&app, &QGuiApplication::commitDataRequest, &window,
                     [&window](QSessionManager&) { window.SaveForSessionEnd(); });
    temparix::SessionEnd sessionEnd([&window] {
        window.SaveForSessionEnd();
        QCoreApplication::exit(0);  // ends the loop without a close query
    });

    window.show();
    return app.exec();
}
