#pragma once

namespace temparix {

// The main window's timers by name. Timer1 is the 10 ms tick, Timer2 the
// minimised title, Timer3 the blink step, Timer4..Timer7 the one-shot lock-out
// and freeze timers.
enum class TimerId { Timer1 = 1, Timer2, Timer3, Timer4, Timer5, Timer6, Timer7 };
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
