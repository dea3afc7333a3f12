// The automation server on the D-Bus session bus.

#include <QCoreApplication>
#include <QDBusConnection>

#include "app/automationlink.h"
#include "app/commandline.h"
#include "inputs/automation.h"
#include "session/clocksession.h"
#include "session/qttimerservice.h"

namespace temparix {

struct AutomationLink::Server {
    explicit Server(ClockSession& session)
        : server(session.settings(), session.engine(), session.commands(), session.timers(),
                 session.log(), session) {}
    AutomationServer server;
};

AutomationLink::AutomationLink(ClockSession& session, const CommandLine& line)
    : server_(std::make_unique<Server>(session)),
      session_(session),
      registerAgain_(!line.automation && !line.embedding) {
    AutomationServer& automation = server_->server;
    QString why;
    if (automation.Announce(QDBusConnection::sessionBus(), &why)) {
        session.SetAutomation(&automation);
        // Started for a client: the program ends when the last one has gone.
        if (line.automation) automation.onLastClientGone = [] { QCoreApplication::exit(0); };
        return;
    }
    session.log().LogEvent("Automation not available: %s.", why.toLocal8Bit().constData());
    // Started by the bus for a client while another instance took the name:
    // that one answers.
    endNow_ = line.automation;
}

AutomationLink::~AutomationLink() {
    // The session no longer calls the server once it is gone.
    session_.SetAutomation(nullptr);
}

void AutomationLink::RegisterAgain() {
    if (registerAgain_) AutomationServer::RegisterServer(QCoreApplication::applicationFilePath());
}

int AutomationLink::Register(int argc, char** argv, const CommandLine& line) {
    QCoreApplication core(argc, argv);
    const QString program = QCoreApplication::applicationFilePath();
    if (line.unregServer && !line.regServer)
        AutomationServer::UnregisterServer();
    else
        AutomationServer::RegisterServer(program);
    return 0;  // registration problems are not reported
}

}  // namespace temparix
