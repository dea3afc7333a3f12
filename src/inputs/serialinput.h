#pragma once

#include <QObject>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

#include "inputs/serialport.h"
#include "inputs/serialrules.h"
#include "inputs/serialwatcher.h"

namespace temparix {

class Commands;
class EventLog;
struct Settings;

// The serial input as the window sees it: open the port the settings name,
// watch it, and run each reading's commands on the clock's thread, one
// reading at a time and in order. Closing ends the watcher and drops what
// it had not handed over; no serial command runs after ClosePort returns.
class SerialInput final : public QObject {
    Q_OBJECT
  public:
    struct Hooks {
        std::function<std::optional<int64_t>()> now;  // the program's counter, any thread
        std::function<void(const std::string&)> showInfo;
        std::function<void(int ms, std::function<void()>)> later;  // a precise single-shot timer
    };

    SerialInput(Commands& commands, EventLog& log, const Settings& settings, Hooks hooks);
    ~SerialInput() override;

    // Opens the port of `serialPort` with its lines for `serialOutput`; false after a message.
    bool OpenPort();
    void ClosePort();
    // Closes, and after a pause opens again and watches when `watch` is 1
    // (or only opens, for the output lines, when `serialOutput` is on).
    void PortRequest(int watch);
    // Sets the output lines for a start (1), a stop (2) or the action time
    // (0), opening the port when it is closed: with `serialOutput` the line of `serialOutputLine`
    // follows the clock, else the lines of `actionDtr` and `actionRts` pulse for 10 ms.
    void PulseSerialLines(int kind);
    // Another Start/Stop may act (a reset, the settings dialog closed).
    void ClearLatch() { rules_.ClearLatch(); }
    bool watching() const { return watcher_.running(); }
    bool portOpen() const { return port_.isOpen(); }

  private:
    void Deliver(ModemReading reading, SerialWatcher::Moment moment);
    int ChosenLine() const;

    Commands& commands_;
    EventLog& log_;
    const Settings& settings_;
    Hooks hooks_;
    SerialPort port_;
    SerialRules rules_;
    std::mutex mutex_;
    std::condition_variable handled_;
    bool closing_ = false;
    unsigned generation_ = 0;  // a reading of an earlier watcher is dropped
    unsigned requests_ = 0;    // a newer PortRequest replaces a pending one
    unsigned opened_ = 0;      // a pulse ends only on the port it began on
    SerialWatcher watcher_;
};

}  // namespace temparix
