#pragma once

namespace temparix {

// The clock's timers by what they do: the 10 ms tick, the time in the
// minimised window's title, the blink step, and the one-shot lock-outs and
// the display freeze after a lap.
enum class TimerId {
    Tick = 1,
    MinimisedTitle,
    BlinkStep,
    StartStopLockout,
    LapLockout,
    LapFreeze,
    LapLockoutAfterStartStop
};
inline constexpr int kTimerCount = 7;

// What the clock needs of a timer: an interval, on and off. The host calls the
// clock back with the timer's id when it fires; a timer keeps firing until it
// is disabled, as a window timer does.
class TimerService {
  public:
    virtual ~TimerService() = default;
    virtual void setInterval(TimerId id, int milliseconds) = 0;
    virtual void setEnabled(TimerId id, bool on) = 0;
    virtual bool isEnabled(TimerId id) const = 0;
};

}  // namespace temparix
