#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace temparix {

class ClockEngine;
class Commands;
class EventLog;
class TimerService;
struct Settings;

// The members of the automation object "Temparix.Control", the same on every
// system's automation server (the session bus's on Linux, COM's on Windows):
// their names, dispatch ids and value types, in the interface's slot order.
enum class ControlMember {
    Hour,         // "Stunde": the shown hours; put sets the preset hours
    Minute,       // "Minute"
    Second,       // "Sekunde": seconds with milliseconds; put sets seconds and hundredths
    StartStop,    // "StartStop(UpDown)"
    Lap,          // "Zwischenzeit"
    BlinkHour,    // "BlinkStunde"
    BlinkMinute,  // "BlinkMinute"
    BlinkSecond,  // "BlinkSekunde"
    Start,        // "Start(UpDown)"
    Stop,         // "Stop"
    BlinkAtTime,  // "Blink"
    StopAtTime,   // "NullStop"
    Active,       // "Aktiv": the tick runs; put is accepted and ignored
};

enum class ControlType { Long, Double, Method };

struct ControlMemberInfo {
    ControlMember member;
    const char* name;
    int dispatchId;
    ControlType type;
    bool takesDirection;  // methods: an UpDown argument
};

inline constexpr std::array<ControlMemberInfo, 13> kControlMembers{{
    {ControlMember::Hour, "Stunde", 1, ControlType::Long, false},
    {ControlMember::Minute, "Minute", 2, ControlType::Long, false},
    {ControlMember::Second, "Sekunde", 3, ControlType::Double, false},
    {ControlMember::StartStop, "StartStop", 4, ControlType::Method, true},
    {ControlMember::Lap, "Zwischenzeit", 6, ControlType::Method, false},
    {ControlMember::BlinkHour, "BlinkStunde", 201, ControlType::Long, false},
    {ControlMember::BlinkMinute, "BlinkMinute", 202, ControlType::Long, false},
    {ControlMember::BlinkSecond, "BlinkSekunde", 203, ControlType::Double, false},
    {ControlMember::Start, "Start", 204, ControlType::Method, true},
    {ControlMember::Stop, "Stop", 205, ControlType::Method, false},
    {ControlMember::BlinkAtTime, "Blink", 206, ControlType::Long, false},
    {ControlMember::StopAtTime, "NullStop", 208, ControlType::Long, false},
    {ControlMember::Active, "Aktiv", 207, ControlType::Long, false},
}};

// The member of that name (exact case), or nullptr.
const ControlMemberInfo* FindControlMember(std::string_view name);
const ControlMemberInfo& InfoOf(ControlMember member);

// Why a value was refused before anything was stored.
enum class ControlRefusal {
    None,
    NotAWholeNumber,    // a Long member given a fraction or a value beyond 32 bits
    SecondsOutOfRange,  // not finite, or whole seconds beyond 32 bits
    NotAProperty,       // a method read or written
    NotAMethod,         // a property called
};
// The sentence a client is given for a refusal.
const char* RefusalText(ControlRefusal refusal);

// What each member does, on the one clock of the process: reads of the shown
// time and the blink settings, writes through the command path and the
// in-memory settings of the current profile. Every server is a thin
// translation of its transport onto this.
class ControlMembers {
  public:
    ControlMembers(Settings& settings, ClockEngine& engine, Commands& commands,
                   const TimerService& timers, EventLog& log);

    // A property's value; Long members' values are whole numbers.
    double Get(ControlMember member) const;
    // Stores a property's value (logging and resetting the clock where the
    // member does); a refused value changes nothing.
    ControlRefusal Put(ControlMember member, double value);
    // Calls a method; `upDown` is read by those that take a direction, and the
    // result says whether the clock ran before the call (0 for "Zwischenzeit").
    ControlRefusal Call(ControlMember member, int32_t upDown, int32_t* result);

  private:
    Settings& settings_;
    ClockEngine& engine_;
    Commands& commands_;
    const TimerService& timers_;
    EventLog& log_;
};

}  // namespace temparix
