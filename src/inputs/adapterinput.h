#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "inputs/adapter.h"
#include "inputs/adapterqueue.h"

namespace temparix {

class Commands;

// The adapter plug-in as the window sees it: the library of the settings
// loaded and started, and the commands its callback queued run one per
// wake-up on the clock's thread.
class AdapterInput {
  public:
    struct Hooks {
        std::function<void(const std::string&)> showInfo;
        // Posts the window's payload-free wake-up; called from any thread.
        std::function<void()> wake;
        // The counter now, for each command's moment; from any thread.
        std::function<std::optional<int64_t>()> now;
        // A command was accepted (from the adapter's thread, before its
        // callback returns); it is about to run, and it has run (on the
        // clock's thread).
        std::function<void(const AdapterCommand&)> accepted;
        std::function<void(const AdapterCommand&)> taking;
        std::function<void(const AdapterCommand&)> taken;
        // A line for the event log (at the end, when no box can be shown).
        std::function<void(const std::string&)> log;
    };

    AdapterInput(Commands& commands, std::string programDir, std::string marker, Hooks hooks,
                 int stopLimitMs = 2000);
    // Closes the queue: later callbacks return 0 and post nothing.
    ~AdapterInput();

    // Stops and unloads the current adapter, then loads and starts `name`.
    // `chosen`: the user chose it (again) in the settings.
    void LoadAdapter(const std::string& name, const std::string& profile, bool chosen = false);
    // At the end: no more commands are taken, the adapter gets its stop
    // request, and its library stays loaded.
    void StopAdapter();
    // The wake-up's handler: runs the next queued command.
    void OnAdapterCommand();
    // 1 Start while standing, 2 Stop while running, 3 reset without asking,
    // 4 lap, 5 Start/Stop (the live view's, never an adapter's); other
    // numbers nothing. `moment`: when the input took it.
    static constexpr int kStart = 1, kStop = 2, kReset = 3, kLap = 4, kStartStop = 5;
    static void RunCommand(Commands& commands, int command,
                           std::optional<int64_t> moment = std::nullopt);

  private:
    Commands& commands_;
    Hooks hooks_;
    AdapterLibrary library_;
};

}  // namespace temparix
