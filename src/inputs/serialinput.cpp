#include "inputs/serialinput.h"

#include <QMetaObject>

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
          log, hooks_.now, [this](ModemReading r, double moment) { Deliver(r, moment); },
          [this](const std::string& text) {
              // Boxes show on the window's thread.
              QMetaObject::invokeMethod(
                  this, [this, text] { hooks_.showInfo(text); }, Qt::QueuedConnection);
          }) {}

SerialInput::~SerialInput() {
    ClosePort();
}

bool SerialInput::OpenPort() {
    std::string message;
    if (!port_.Open(settings_.i40, message)) {
        hooks_.showInfo(message);
        return false;
    }
    if (!port_.Configure(settings_.i66, message)) {
        hooks_.showInfo(message);
        return false;
    }
    return true;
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
        if (watch == 0 && !settings_.i66) return;
        if (!OpenPort()) return;
        if (watch == 1) {
            rules_.Restart();
            watcher_.Start(port_.Release());
        }
    });
}

// On the watcher's thread: the reading is handled on the window's thread
// while the watcher waits, so the log keeps its order and at most one
// reading is in flight.
void SerialInput::Deliver(ModemReading reading, double moment) {
    (void)moment;  // the command moment follows with the edge-time work
    std::unique_lock<std::mutex> lock(mutex_);
    if (closing_) return;
    const unsigned generation = generation_;
    bool done = false;
    QMetaObject::invokeMethod(
        this,
        [this, reading, generation, &done] {
            {
                std::lock_guard<std::mutex> guard(mutex_);
                if (generation != generation_ || closing_) return;  // dropped: closed meanwhile
            }
            rules_.OnReading(reading);
            std::lock_guard<std::mutex> guard(mutex_);
            done = true;
            handled_.notify_all();
        },
        Qt::QueuedConnection);
    handled_.wait(lock, [&] { return done || closing_ || generation != generation_; });
}

}  // namespace temparix
