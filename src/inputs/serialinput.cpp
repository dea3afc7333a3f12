#include "inputs/serialinput.h"

#include <QMetaObject>
#include <cerrno>
#include <cstring>
#include <memory>

#include "clock/commands.h"

#include "log/eventlog.h"
#include "settings/settings.h"

namespace temparix {

SerialInput::SerialInput(Commands& commands, EventLog& log, const Settings& settings, Hooks hooks)
    : commands_(commands),
      log_(log),
      settings_(settings),
      hooks_(std::move(hooks)),
      rules_(commands, log, settings),
      watcher_(
          log, hooks_.now,
          [this](ModemReading r, SerialWatcher::Moment moment) { Deliver(r, moment); },
          [this](const std::string& text) {
              // Boxes show on the clock's thread.
              QMetaObject::invokeMethod(
                  this, [this, text] { hooks_.showInfo(text); }, Qt::QueuedConnection);
          }) {}

SerialInput::~SerialInput() {
    ClosePort();
}

bool SerialInput::OpenPort() {
    std::string message;
    if (!port_.Open(settings_.serialPort, message)) {
        if (!port_.deniedGroup().empty())
            message += "\n" + tr("Der Benutzer gehört nicht zur Gruppe \"%1\" des Geräts.")
                                  .arg(QString::fromStdString(port_.deniedGroup()))
                                  .toStdString();
        hooks_.showInfo(message);
        return false;
    }
    ++opened_;
    // Without `serialOutput` both lines are on for the device's power. With it the
    // chosen line starts at the level the clock's state gives it, so the
    // first start makes an edge whichever way round the line is used.
    int lines = kLineDtr | kLineRts;
    if (settings_.serialOutput)
        lines = commands_.clockRunning() == (settings_.serialOutputRising == 1) ? ChosenLine() : 0;
    if (!port_.Configure(lines, message)) {
        hooks_.showInfo(message);
        return false;
    }
    return true;
}

int SerialInput::ChosenLine() const {
    return settings_.serialOutputLine == 1 ? kLineDtr : kLineRts;
}

void SerialInput::PulseSerialLines(int kind) {
    if (!port_.isOpen() && !OpenPort()) return;
    log_.LogEvent("WMDtrRts()...");
    auto failed = [this](const char* what) {
        hooks_.showInfo(std::string(what) + std::strerror(errno));
    };
    int lines = 0;
    if (!port_.Lines(lines)) return failed("Fehler GetCommState(): ");
    if (settings_.serialOutput) {
        if (kind != 1 && kind != 2) return;
        const bool on = (kind == 1) == (settings_.serialOutputRising == 1);
        if (!port_.SetLines(on ? ChosenLine() : 0, on ? 0 : ChosenLine()))
            failed("Fehler SetCommState(2): ");
        return;
    }
    const int pulse = (settings_.actionDtr ? kLineDtr : 0) | (settings_.actionRts ? kLineRts : 0);
    if (!port_.SetLines(pulse, 0)) failed("Fehler SetCommState(1): ");
    // Left off after the pulse, also when they were on before.
    hooks_.later(10, [this, pulse, port = opened_, failed] {
        if (port != opened_ || !port_.isOpen()) return;
        if (!port_.SetLines(0, pulse)) failed("Fehler SetCommState(2): ");
    });
}

void SerialInput::ClosePort() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        closing_ = true;
        ++generation_;
    }
    handled_.notify_all();
    watcher_.Stop();
    port_.Close();
    std::lock_guard<std::mutex> lock(mutex_);
    closing_ = false;
}

void SerialInput::PortRequest(int watch) {
    ClosePort();
    const unsigned request = ++requests_;
    hooks_.later(500, [this, watch, request] {
        if (request != requests_) return;  // a newer request came meanwhile
        // Open already when an output line was set meanwhile.
        if (!port_.isOpen()) {
            if (watch == 0 && !settings_.serialOutput) return;
            if (!OpenPort()) return;
        }
        if (watch == 1) {
            rules_.Restart();
            watcher_.Start(port_);
        }
    });
}

// On the watcher's thread: the reading is handled on the clock's thread
// while the watcher waits, so the log keeps its order and at most one
// reading is in flight.
void SerialInput::Deliver(ModemReading reading, SerialWatcher::Moment moment) {
    std::unique_lock<std::mutex> lock(mutex_);
    if (closing_) return;
    const unsigned generation = generation_;
    // Shared, not on this stack: a nested event loop in the handling (a box)
    // may outlast this wait when the port closes meanwhile.
    auto done = std::make_shared<bool>(false);
    QMetaObject::invokeMethod(
        this,
        [this, reading, moment, generation, done] {
            {
                std::lock_guard<std::mutex> guard(mutex_);
                if (generation != generation_ || closing_) return;  // dropped: closed meanwhile
            }
            rules_.OnReading(reading, moment);
            std::lock_guard<std::mutex> guard(mutex_);
            *done = true;
            handled_.notify_all();
        },
        Qt::QueuedConnection);
    handled_.wait(lock, [&] { return *done || closing_ || generation != generation_; });
}

}  // namespace temparix
