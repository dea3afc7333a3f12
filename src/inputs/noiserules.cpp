/*
 * Turns changes between quiet and loud into clock starts, stops and laps. Each change first gets
 * its start or stop, then its lap, and is remembered last.
 */
#include "inputs/noiserules.h"

#include "clock/commands.h"
#include "log/eventlog.h"
#include "settings/settings.h"

namespace temparix {

NoiseRules::NoiseRules(Commands& commands, EventLog& log, const Settings& settings)
    : commands_(commands), log_(log), settings_(settings) {}

void NoiseRules::StartStop(std::optional<int64_t> moment) {
    log_.LogEvent("Noise Start/Stop.");
    commands_.StartStop(moment);
}

void NoiseRules::NoiseRule(int state, std::optional<int64_t> moment) {
    if (state == previous_) return;
    const int choice = state == 2 ? settings_.noiseAbove : settings_.noiseBelow;
    const int mode = settings_.noiseStartStopMode;
    // Mode 1 acts once until its counter is reset, mode 2 each time. The counter rises only when
    // the clock was really switched, so a start skipped because the clock runs is not used up.
    if (choice == 1 && ((mode == 1 && startCount_ == 0) || mode == 2)) {
        if (!commands_.clockRunning()) {
            StartStop(moment);
            ++startCount_;
        }
    } else if (choice == 2 && ((mode == 1 && stopCount_ == 0) || mode == 2)) {
        if (commands_.clockRunning()) {
            StartStop(moment);
            ++stopCount_;
        }
    }
    if ((settings_.noiseLapTrigger == 1 && state == 2) ||
        (settings_.noiseLapTrigger == 2 && state == 1)) {
        // lapCount_ counts triggering crossings, not laps: with the first skipped, mode 1 takes
        // its lap at count 1.
        if (!settings_.noiseLapSkipFirst || lapCount_ != 0) {
            const bool once = settings_.noiseLapMode == 1 &&
                              (lapCount_ == 0 || (settings_.noiseLapSkipFirst && lapCount_ == 1));
            if (once || settings_.noiseLapMode == 2) {
                log_.LogEvent("Noise Interim.");
                commands_.TakeLap(false, moment);
            }
        }
        ++lapCount_;
    }
    previous_ = state;
}

}  // namespace temparix
