/*
 * Turns successive readings of the DSR and CTS lines into clock commands. OnReading compares each
 * reading with the one kept in previous_ and applies the rule the settings hold for each line. A
 * CTS change resets or laps at once, while a DSR Start/Stop is only noted and runs last, through a
 * latch that can drop it.
 */
#include "inputs/serialrules.h"

#include <cstring>

#include "clock/commands.h"
#include "log/eventlog.h"
#include "settings/settings.h"

namespace temparix {
namespace {

// Bits of previous_: both lines high pack to 0x30. No packed value is negative, which leaves -1
// free for "no reading yet".
constexpr int kDsr = 0x20;
constexpr int kCts = 0x10;

}  // namespace

SerialRules::SerialRules(Commands& commands, EventLog& log, const Settings& settings)
    : commands_(commands), log_(log), settings_(settings) {}

void SerialRules::OnReading(ModemReading r, std::optional<int64_t> moment) {
    log_.LogEvent("ModemStat: CTS=%d, DSR=%d", r.cts ? 1 : 0, r.dsr ? 1 : 0);
    const int now = (r.dsr ? kDsr : 0) | (r.cts ? kCts : 0);
    const bool first = previous_ < 0;
    const bool wasDsr = !first && (previous_ & kDsr);
    const bool wasCts = !first && (previous_ & kCts);

    bool due = false;
    const int mode = settings_.dsrRule;
    // Mode 1 wants Start on high DSR and Stop on low, mode 2 the reverse. A first reading counts
    // as a change here, but is no edge for modes 3 and 4 or for CTS.
    if ((mode == 1 || mode == 2) && (first || wasDsr != r.dsr)) {
        // Levels: the line's state says which button to press, and only
        // when the button shows it.
        const char* wanted = (mode == 1) == r.dsr ? "Start" : "Stop";
        if (std::strcmp(commands_.startStopCaption(), wanted) == 0) {
            log_.LogEvent("Mode=%d, DSR=%d: %s.", mode, r.dsr ? 1 : 0, wanted);
            due = true;
        }
    } else if (mode == 3 && !first && !wasDsr && r.dsr) {
        log_.LogEvent("Mode=3, DSR=%d: Switch On/Off.", 1);
        due = true;
    } else if (mode == 4 && !first && wasDsr && !r.dsr) {
        log_.LogEvent("Mode=4, DSR=%d: Switch On/Off.", 0);
        due = true;
    }

    if (!first && wasCts && !r.cts) {
        log_.LogEvent("CTS Changed 1 -> 0. (CTSAction=%d)", settings_.ctsRule);
        if (settings_.ctsRule == 2) Reset(moment);
        if (settings_.ctsRule == 4) Lap(moment);
    } else if (!first && !wasCts && r.cts) {
        log_.LogEvent("CTS Changed 0 -> 1. (CTSAction=%d)", settings_.ctsRule);
        if (settings_.ctsRule == 1) Reset(moment);
        if (settings_.ctsRule == 3) Lap(moment);
    }
    previous_ = now;
    // The CTS action has already run, whereas the caption was compared before it.
    if (due) {
        log_.LogEvent("Ok=1: Calling Start/Stop");
        StartStop(moment);
    }
}

void SerialRules::StartStop(std::optional<int64_t> moment) {
    log_.LogEvent("COMThread Start/Stop.");
    // With serialStartOnce set, a raised latch drops the command after logging it; Reset below
    // leaves the latch alone.
    if (!settings_.serialStartOnce || !latch_) {
        commands_.StartStop(moment);
        latch_ = true;
    }
}

void SerialRules::Reset(std::optional<int64_t> moment) {
    log_.LogEvent("COMThread Reset.");
    commands_.ResetClock(false, moment);
}

void SerialRules::Lap(std::optional<int64_t> moment) {
    log_.LogEvent("COMThread Interim.");
    commands_.TakeLap(false, moment);
}

}  // namespace temparix
