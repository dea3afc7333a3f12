#pragma once

#include <atomic>
#include <functional>
#include <string>
#include <thread>

#include "inputs/serialrules.h"

namespace temparix {

class EventLog;

// The thread that waits on a port's DSR and CTS lines (TIOCMIWAIT) and hands
// each reading, with the moment its edge was seen, to the window's thread.
// It owns the port descriptor from Start on and closes it when it ends.
class SerialWatcher {
  public:
    // Called on the watcher's thread; returns once the reading is handled
    // (or dropped because the watcher is ending).
    using Deliver = std::function<void(ModemReading reading, double moment)>;

    SerialWatcher(EventLog& log, std::function<double()> now, Deliver deliver,
                  std::function<void(const std::string&)> report);
    ~SerialWatcher();

    void Start(int fd);
    // Ends the thread and waits for it: a wait in progress is interrupted.
    void Stop();
    bool running() const { return thread_.joinable() && !ended_; }
    bool cancelled() const { return cancel_; }

  private:
    void Run(int fd);

    EventLog& log_;
    std::function<double()> now_;
    Deliver deliver_;
    std::function<void(const std::string&)> report_;
    std::thread thread_;
    std::atomic<bool> cancel_{false};
    std::atomic<bool> ended_{false};
};

}  // namespace temparix
