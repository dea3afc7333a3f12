#pragma once

#include <cstdint>
#include <optional>

namespace temparix {

class Commands;
class EventLog;
struct Settings;

// What the sound level commands: states 1 (quiet) and 2 (loud) given at each
// crossing start and stop the clock and take laps by the settings
// `noiseStartStopMode`..noiseLapSkipFirst, with one-time actions counted until the counters are
// reset.
class NoiseRules {
  public:
    NoiseRules(Commands& commands, EventLog& log, const Settings& settings);

    // `moment`: the counter reading of the crossing.
    void NoiseRule(int state, std::optional<int64_t> moment = std::nullopt);
    // The Start/Stop button, the settings dialog opened or applied.
    void ResetCounters() { startCount_ = stopCount_ = lapCount_ = 0; }
    // A reset of the clock.
    void ResetStartCount() { startCount_ = 0; }

    int previousState() const { return previous_; }
    int startCount() const { return startCount_; }
    int stopCount() const { return stopCount_; }
    int lapCount() const { return lapCount_; }

  private:
    void StartStop(std::optional<int64_t> moment);

    Commands& commands_;
    EventLog& log_;
    const Settings& settings_;
    int previous_ = 0;  // never reset: the first report is always a change
    int startCount_ = 0, stopCount_ = 0, lapCount_ = 0;
};

}  // namespace temparix
