// Temparix: a stopwatch and countdown timer with large digits.

#include <QApplication>
#include <QSessionManager>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/automationlink.h"
#include "app/commandline.h"
#include "app/sessionend.h"
#include "inputs/displayplatform.h"
#include "log/eventlog.h"
#include "outputs/updatecheck.h"
#include "platform/processend.h"
#include "session/qttimerservice.h"
#include "settings/settingsstore.h"
#include "ui/appicon.h"
#include "ui/appstyle.h"
#include "ui/mainwindow.h"
#include "ui/screenglyphs.h"
#include "web/liveservice.h"

namespace {

int Run(int argc, char** argv) {
    std::vector<std::string> arguments(argv + 1, argv + argc);
    const temparix::CommandLine line = temparix::ParseCommandLine(arguments);
    if (line.regServer || line.unregServer || line.registerOnly)
        return temparix::AutomationLink::Register(argc, argv, line);

    // On a Wayland desktop the program is a Wayland client of its own.
    const std::string platform =
        temparix::PlatformToAskFor(std::getenv("QT_QPA_PLATFORM"), std::getenv("WAYLAND_DISPLAY"));
    if (!platform.empty()) qputenv("QT_QPA_PLATFORM", QByteArray::fromStdString(platform));
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Temparix"));
    QApplication::setOrganizationName(QStringLiteral("Brandolimex"));
    // Named in the live view's answers ("Server: Temparix/8.15.4").
    QApplication::setApplicationVersion(QLatin1String(temparix::UpdateCheck::kRunningVersion));
    QApplication::setStyle(new temparix::AppStyle);
    // The session first: every view and every server takes it, and it outlives them all.
    temparix::ClockSession session({.logging = line.logging,
                                    .profileSuffix = line.profileSuffix,
                                    .journal = true,
                                    .restore = line.restore,
                                    .journalFolder = {}},
                                   QCoreApplication::applicationDirPath(),
                                   QString::fromStdString(temparix::SettingsStore::DefaultPath()));
    temparix::MainWindow window(session);
    // The end of the desktop session saves the settings whatever the noise
    // control says, then ends the program as an ordinary close would; set up
    // before the bus name is taken, so a client that ends the instance it
    // sees on the bus never meets the default action of SIGTERM.
    QObject::connect(&app, &QGuiApplication::commitDataRequest, &window,
                     [&session](QSessionManager&) { session.SaveForSessionEnd(); });
    temparix::SessionEnd sessionEnd([&session] {
        session.SaveForSessionEnd();
        QCoreApplication::exit(0);  // ends the loop without a close query
    });

    temparix::AutomationLink automation(session, line);
    if (automation.endNow()) {
        // Another instance answers the client; this one never writes its
        // settings over the other's.
        session.Discard();
        return 0;
    }

    // The live view, when the settings switch it on; it follows their changes.
    temparix::LiveService live(session);
    live.Configure();

    window.show();
    // The window goes to the display now, before the start's posted steps
    // (the notice among them) run; its icon follows, the decoding of every
    // size not in the window's way.
    temparix::SendDisplayRequests();
    QApplication::setWindowIcon(temparix::AppIcon());
    automation.RegisterAgain();
    return app.exec();
}

}  // namespace

int main(int argc, char** argv) {
    // Everything of the program has ended in Run; the libraries' own end is skipped.
    temparix::EndProcess(Run(argc, argv));
}
