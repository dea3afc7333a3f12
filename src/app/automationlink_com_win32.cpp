// The automation server as a local COM server on Windows.

#include <QCoreApplication>
#include <QDir>
#include <QMetaObject>

#include "app/automationlink.h"
#include "app/commandline.h"
#include "inputs/automation_com_win32.h"
#include "session/clocksession.h"
#include "session/qttimerservice.h"

namespace temparix {

namespace {

std::wstring ProgramPath() {
    return QDir::toNativeSeparators(QCoreApplication::applicationFilePath()).toStdWString();
}

}  // namespace

struct AutomationLink::Server {
    explicit Server(ClockSession& session)
        : server(session.settings(), session.engine(), session.commands(), session.timers(),
                 session.log()) {}
    ComAutomationServer server;
};

AutomationLink::AutomationLink(ClockSession& session, const CommandLine& line)
    : server_(std::make_unique<Server>(session)),
      session_(session),
      registerAgain_(!line.automation && !line.embedding) {
    ComAutomationServer& automation = server_->server;
    std::string why;
    if (automation.Announce(&why)) {
        session.SetAutomation(&automation);
        // Started for a client: the program ends when the last object and
        // lock are let go; the quit is posted, as the call is still running.
        if (line.automation)
            automation.onLastClientGone = [] {
                QMetaObject::invokeMethod(
                    QCoreApplication::instance(), [] { QCoreApplication::exit(0); },
                    Qt::QueuedConnection);
            };
        return;
    }
    session.log().LogEvent("Automation not available: %s.", why.c_str());
    // Started for a client that this instance cannot serve.
    endNow_ = line.automation;
}

AutomationLink::~AutomationLink() {
    // The session no longer asks the server once it is gone.
    session_.SetAutomation(nullptr);
}

void AutomationLink::RegisterAgain() {
    if (registerAgain_) ComAutomationServer::RegisterServer(ProgramPath());
}

int AutomationLink::Register(int argc, char** argv, const CommandLine& line) {
    QCoreApplication core(argc, argv);
    if (line.unregServer && !line.regServer)
        ComAutomationServer::UnregisterServer();
    else
        ComAutomationServer::RegisterServer(ProgramPath());
    return 0;  // registration problems are not reported
}

}  // namespace temparix
