// Where the toolkit has no WebSocket client, a station link cannot be made:
// the settings' StationOf is said to be of no use here, once.

#include "log/eventlog.h"
#include "session/clocksession.h"

namespace temparix {

void StationEnd::operator()(StationClient*) const {}

void ClockSession::StartStation() {
    if (!settings_.stationOf.empty())
        log_->LogEvent("StationOf: this build cannot follow another clock.");
}

void ClockSession::ShowStationTime() {}

void ClockSession::ResumeForwarded() {}

void ClockSession::StopStation() {}

void ClockSession::StationChanged() {
    StartStation();
}

QString ClockSession::stationStatus() const {
    return QString();
}

}  // namespace temparix
