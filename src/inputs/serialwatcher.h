#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "inputs/serialport.h"
#include "inputs/serialrules.h"

namespace temparix {

class EventLog;

// The thread that waits on a port's DSR and CTS lines (TIOCMIWAIT on Linux,
// WaitCommEvent on Windows) and hands each reading, with the moment its edge
// was seen, to the clock's thread.
// It closes the port when it ends, also when the port fails under it.
class SerialWatcher {
  public:
    // Called on the watcher's thread; returns once the reading is handled
    // (or dropped because the watcher is ending).
    using Moment = std::optional<int64_t>;  // a counter reading
    using Deliver = std::function<void(ModemReading reading, Moment moment)>;

    // `now` reads the program's counter; it is called on the watcher's thread.
    SerialWatcher(EventLog& log, std::function<Moment()> now, Deliver deliver,
                  std::function<void(const std::string&)> report);
    ~SerialWatcher();

    void Start(SerialPort& port);
    // Ends the thread and waits for it: a wait in progress is interrupted.
    void Stop();
    bool running() const { return thread_.joinable() && !ended_; }
    bool cancelled() const { return cancel_; }

  private:
    void Run(SerialPort& port);

    EventLog& log_;
    std::function<Moment()> now_;
    Deliver deliver_;
    std::function<void(const std::string&)> report_;
    std::thread thread_;
    std::atomic<bool> cancel_{false};
    std::atomic<bool> ended_{false};
    // Windows: the port's handle while the thread may wait on it, for Stop to
    // end the wait; none once the thread closes the port (a closed handle's
    // value may already name another object).
    std::mutex portLock_;
    intptr_t port_ = -1;
};

}  // namespace temparix
