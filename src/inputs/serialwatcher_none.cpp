// The watcher where the serial port has no backend yet: a port never opens
// there, so there is never anything to watch.

#include "inputs/serialwatcher.h"

namespace temparix {

SerialWatcher::SerialWatcher(EventLog& log, std::function<Moment()> now, Deliver deliver,
                             std::function<void(const std::string&)> report)
    : log_(log), now_(std::move(now)), deliver_(std::move(deliver)), report_(std::move(report)) {}

SerialWatcher::~SerialWatcher() = default;

void SerialWatcher::Start(SerialPort&) {
    if (report_) report_("Error COM-Port: the serial port is not in this build yet");
}

void SerialWatcher::Stop() {}

void SerialWatcher::Run(SerialPort&) {}

}  // namespace temparix
