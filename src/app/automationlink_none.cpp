// Windows' automation server (COM) is the next step of the Windows program:
// until then there is none, and the log says so once.

#include "app/automationlink.h"
#include "app/commandline.h"
#include "log/eventlog.h"
#include "session/clocksession.h"

namespace temparix {

struct AutomationLink::Server {};

AutomationLink::AutomationLink(ClockSession& session, const CommandLine& line)
    : session_(session), endNow_(line.automation) {
    session.log().LogEvent("Automation not available: not in this build yet.");
}

AutomationLink::~AutomationLink() = default;

void AutomationLink::RegisterAgain() {}

int AutomationLink::Register(int, char**, const CommandLine&) {
    return 0;  // registration problems are not reported
}

}  // namespace temparix
