#pragma once

#include <cstdint>
#include <optional>

namespace temparix {

class Commands;
class EventLog;
struct Settings;

// One reading of the port's input lines.
struct ModemReading {
    bool cts = false;
    bool dsr = false;
};

// What the DSR and CTS lines command, reading by reading, on the window's
// thread: DSR starts and stops by level or edge (`dsrRule`), CTS resets or takes
// a lap on an edge (`ctsRule`), and with `serialStartOnce` only the first serial Start/Stop
// acts until a reset. It knows nothing of ports or threads: the watcher
// hands it readings in order.
class SerialRules {
  public:
    SerialRules(Commands& commands, EventLog& log, const Settings& settings);

    // A new watcher: the next reading is the first, the reference for edges.
    void Restart() { previous_ = -1; }
    // `moment`: the counter reading of the edge that brought the reading;
    // the commands act as of it.
    void OnReading(ModemReading reading, std::optional<int64_t> moment = std::nullopt);
    // "Start einmalig ausführ. bis Zurücksetzen" lets the next Start/Stop act again.
    void ClearLatch() { latch_ = false; }
    bool latched() const { return latch_; }

  private:
    void StartStop(std::optional<int64_t> moment);
    void Reset(std::optional<int64_t> moment);
    void Lap(std::optional<int64_t> moment);

    Commands& commands_;
    EventLog& log_;
    const Settings& settings_;
    int previous_ = -1;  // bit 0x10 DSR, 0x20 CTS of the last reading; -1 before the first
    bool latch_ = false;
};

}  // namespace temparix
