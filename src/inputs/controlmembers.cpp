/*
 * Reads, sets and calls the automation object's members for the servers in front of it, which pass
 * a member and a number and get back a value or a refusal. A table describes each member's name
 * and type, and Put uses the type to choose its checks. Reads take the time from the engine's
 * rendered display and the rest from the settings and the timer service. Writes go into the
 * settings, followed by a clock reset for the preset time, while methods act through the engine
 * and the command path.
 */
#include "inputs/controlmembers.h"

#include <cmath>
#include <limits>

#include "clock/commands.h"
#include "clock/engine.h"
#include "clock/timeformat.h"
#include "clock/timerservice.h"
#include "log/eventlog.h"
#include "settings/settings.h"

namespace temparix {

namespace {

// The limits convert to double exactly, and NaN fails both comparisons.
bool FitsInt32(double w) {
    return w >= std::numeric_limits<int32_t>::min() && w <= std::numeric_limits<int32_t>::max();
}

// A seconds value splits into 32-bit whole seconds and hundredths only when it
// is a finite number whose whole part fits.
bool SplitSeconds(double x, int32_t& whole, int32_t& hundredths) {
    if (!std::isfinite(x)) return false;
    const double w = std::trunc(x);
    // Tested after truncation, so 2147483647.9 still fits while 2147483648.0 does not.
    if (!FitsInt32(w)) return false;
    whole = static_cast<int32_t>(w);
    // Truncated, but not below the hundredths the caller wrote: 23.45 is
    // stored a hair under 23.45, and plain truncation made it 23.44.
    const double fraction = (x - w) * 100.0;
    // For 23.45 the fraction is about 44.9999999; the nudge lifts it past 45 before truncation.
    // copysign pushes away from zero, so -1.5 gives -1 and -50.
    hundredths = static_cast<int32_t>(std::trunc(fraction + std::copysign(1e-6, fraction)));
    return true;
}

}  // namespace

// The name must match exactly, including case; an unknown one gives null.
const ControlMemberInfo* FindControlMember(std::string_view name) {
    for (const ControlMemberInfo& info : kControlMembers)
        if (name == info.name) return &info;
    return nullptr;
}

const ControlMemberInfo& InfoOf(ControlMember member) {
    for (const ControlMemberInfo& info : kControlMembers)
        if (info.member == member) return info;
    return kControlMembers[0];  // every member is in the table
}

const char* RefusalText(ControlRefusal refusal) {
    switch (refusal) {
        case ControlRefusal::None:
            return "";
        case ControlRefusal::NotAWholeNumber:
            return "the value must be a whole number that fits in 32 bits";
        case ControlRefusal::SecondsOutOfRange:
            return "the seconds must be a finite number whose whole part fits in 32 bits";
        case ControlRefusal::NotAProperty:
            return "the member is a method, not a property";
        case ControlRefusal::NotAMethod:
            return "the member is a property, not a method";
    }
    // Reached only by a value outside the enumeration.
    return "";
}

ControlMembers::ControlMembers(Settings& settings, ClockEngine& engine, Commands& commands,
                               const TimerService& timers, EventLog& log)
    : settings_(settings), engine_(engine), commands_(commands), timers_(timers), log_(log) {}

// The hour, minute and second are those on display, not the presets Put stores. Methods are not
// refused here but read as 0.
double ControlMembers::Get(ControlMember member) const {
    const TimeParts shown = SplitDisplayTime(engine_.renderedSeconds());
    switch (member) {
        case ControlMember::Hour:
            return shown.hours;
        case ControlMember::Minute:
            return shown.minutes;
        case ControlMember::Second:
            return shown.seconds + shown.milliseconds * 0.001;
        case ControlMember::BlinkHour:
            return settings_.blinkHours;
        case ControlMember::BlinkMinute:
            return settings_.blinkMinutes;
        case ControlMember::BlinkSecond:
            // Puts together what Put split: 5 seconds and 25 hundredths read as 5.25.
            return settings_.blinkSeconds + settings_.blinkHundredths * 0.01;
        case ControlMember::BlinkAtTime:
            return settings_.blinkAtTime ? 1 : 0;
        case ControlMember::StopAtTime:
            return settings_.stopAtTime ? 1 : 0;
        case ControlMember::Active:
            return timers_.isEnabled(TimerId::Tick) ? 1 : 0;
        case ControlMember::StartStop:
        case ControlMember::Lap:
        case ControlMember::Start:
        case ControlMember::Stop:
            break;
    }
    return 0;
}

// Every check comes before the first store, so a refused value changes nothing. Setting hour,
// minute or second also resets the clock; the other members only change settings.
ControlRefusal ControlMembers::Put(ControlMember member, double value) {
    const ControlMemberInfo& info = InfoOf(member);
    if (info.type == ControlType::Method) return ControlRefusal::NotAProperty;
    if (info.type == ControlType::Double) {
        int32_t whole = 0, hundredths = 0;
        if (!SplitSeconds(value, whole, hundredths)) return ControlRefusal::SecondsOutOfRange;
        if (member == ControlMember::Second) {
            log_.LogEvent("OLE Set second");
            settings_.presetSeconds = whole;
            settings_.presetHundredths = hundredths;
            commands_.ResetClock(false);
        } else {
            settings_.blinkSeconds = whole;
            settings_.blinkHundredths = hundredths;
        }
        return ControlRefusal::None;
    }
    // Lets 7.0 through and refuses 7.5, NaN and anything beyond 32 bits. The cast below would be
    // undefined for a value out of range.
    if (!std::isfinite(value) || std::trunc(value) != value || !FitsInt32(value))
        return ControlRefusal::NotAWholeNumber;
    const auto v = static_cast<int32_t>(value);
    switch (member) {
        case ControlMember::Hour:
            log_.LogEvent("OLE Set hour");
            settings_.presetHours = v;
            commands_.ResetClock(false);
            break;
        case ControlMember::Minute:
            log_.LogEvent("OLE Set minute");
            settings_.presetMinutes = v;
            commands_.ResetClock(false);
            break;
        case ControlMember::BlinkHour:
            settings_.blinkHours = v;
            break;
        case ControlMember::BlinkMinute:
            settings_.blinkMinutes = v;
            break;
        case ControlMember::BlinkAtTime:
            settings_.blinkAtTime = v != 0;
            break;
        case ControlMember::StopAtTime:
            settings_.stopAtTime = v != 0;
            break;
        default:  // "Aktiv" is accepted and ignored
            break;
    }
    return ControlRefusal::None;
}

ControlRefusal ControlMembers::Call(ControlMember member, int32_t upDown, int32_t* result) {
    // Taken before any command, because the result reports whether the clock was running before
    // the call.
    const bool running = engine_.state().running;
    const int32_t ranBefore = running ? 1 : 0;
    switch (member) {
        case ControlMember::StartStop:
            log_.LogEvent("OLE Start/Stop UpDown=%d", upDown);
            // Only 2 counts down; any other number, 0 included, counts up. The direction is set
            // here even while the clock runs.
            engine_.SetCountUp(upDown != 2);
            commands_.StartStop();
            break;
        case ControlMember::Start:
            log_.LogEvent("OLE Start");
            // On a running clock Start changes neither the run nor the direction and just returns
            // 1.
            if (!running) {
                engine_.SetCountUp(upDown != 2);
                commands_.StartStop();
            }
            break;
        case ControlMember::Stop:
            log_.LogEvent("OLE Stop");
            // StartStop toggles, so calling it on a stopped clock would start it.
            if (running) commands_.StartStop();
            break;
        case ControlMember::Lap:
            log_.LogEvent("OLE Interim");
            commands_.TakeLap(false);
            // A lap gives 0 whether or not the clock is running.
            if (result) *result = 0;
            return ControlRefusal::None;
        default:
            return ControlRefusal::NotAMethod;
    }
    if (result) *result = ranBefore;
    return ControlRefusal::None;
}

}  // namespace temparix
