#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "clock/counter.h"
#include "clock/timeformat.h"
#include "clock/timerservice.h"
#include "log/eventlog.h"
#include "settings/settings.h"

namespace temparix {

// What the clock asks of the window that shows it and of the command path.
// Every call happens on the thread that drives the engine; a call may open a
// modal window and so run nested ticks before it returns.
class EngineHost {
  public:
    virtual ~EngineHost() = default;
    // The clock labels (main window and overlay) show `text`; called only when it changes.
    virtual void SetClockText(const char* text) = 0;
    // The minus sign came or went: the clock font is fitted again.
    virtual void FitClockFont() = 0;
    // The clock labels' digit colour (0x00BBGGRR).
    virtual void SetDigitColour(int32_t colour) = 0;
    // Repaint the clock labels now, not at the next idle moment.
    virtual void RepaintClockNow() = 0;
    virtual void SetApplicationTitle(const char* text) = 0;
    // A lock-out ended: the command path's button is usable again.
    virtual void EnableStartStopButton() = 0;
    virtual void EnableLapButton() = 0;
    // The command path's Start/Stop, which applies its own release and lock-out checks.
    virtual void StartStop() = 0;
    virtual void RunTargetActions() = 0;
    virtual void SpeakDue(double seconds) = 0;
    virtual void ShowMessageText(const std::string& text) = 0;
    // The count direction changed (the "+" and "-" buttons follow it).
    virtual void DirectionChanged(bool up) = 0;
    // False while the program's windows are still being created at start-up.
    virtual bool WindowsCreated() const = 0;
};

// The clock's state; the command path changes it through ClockEngine.
struct ClockState {
    double currentSeconds = 0;
    bool running = false;
    int64_t lastCounter = 0;
    double actionTime = 0;
    double actionInterval = 0;
    bool actionArmed = false;
    double stopTime = 0;
    bool stopArmed = false;
    double blinkTime = 0;
    bool blinkArmed = false;
    double lapStart = 0;
    double startValue = 0;
    bool taskbarShowsTime = false;
    bool blinkPhase = false;
};

// The running time of the stopwatch and its tick.
//
// Time moves only by differences of counter readings. The engine owns no
// timers and no threads: the host forwards timer events (OnTimer) and
// commands. It is not the command path: Start/Stop, lap and reset live above
// it and use TakeInElapsed, ReadCounter and SetSeconds to move the time.
class ClockEngine {
  public:
    ClockEngine(Settings& settings, Counter& counter, TimerService& timers, EventLog& log,
                EngineHost& host);

    ClockState& state() { return state_; }
    const ClockState& state() const { return state_; }
    bool countUp() const { return settings_.countUp; }
    double wrapLimit() const { return wrapLimit_; }
    const char* displayText() const { return displayText_; }
    // The time last rendered for the display.
    double renderedSeconds() const { return renderedSeconds_; }

    void OnTimer(TimerId id);

    // The tick; `periodic` is false for a forced tick, which runs while the clock stands.
    void OnTick(bool periodic);
    void ShowTimeInMinimisedTitle();
    void OnBlinkStep();

    void SetWrapLimit(int hourDigits);
    void SetBlinking(bool on);

    // The direction buttons' click handlers, and selecting one from code
    // (which runs the handler only when the direction changes).
    void suiRadioButton1Click();
    void suiRadioButton2Click();
    void SetCountUp(bool up);
    // Moves the action time by whole intervals until it is no longer behind
    // the clock in the counting direction.
    void AlignActionTime();

    void RenderTime(double seconds);

    // Adds the time since the last counter reading, as a tick does (wrap
    // included), so a command acts on the exact time of the moment it comes.
    // `at`, a counter reading, is a moment of the past (an input's edge): the
    // time is taken in up to it, and what a tick added after it is taken
    // back. False when the counter cannot be read; the time then stays.
    bool TakeInElapsed(std::optional<int64_t> at = std::nullopt);
    // Sets lastCounter to `at`, or to the counter now, without moving the time.
    bool ReadCounter(std::optional<int64_t> at = std::nullopt);
    int counterError() const { return counter_.errorCode(); }
    std::optional<int64_t> CounterNow() { return counter_.read(); }
    bool frozen() const { return timers_.isEnabled(TimerId::LapFreeze); }
    // Sets the time outright (start value, reset, preset): targets are then
    // judged from this value on, not from the jump.
    void SetSeconds(double seconds);

    // hours * 3600 + minutes * 60 + seconds + hundredths * 0.01
    static double SettingSeconds(int32_t hours, int32_t minutes, int32_t seconds,
                                 int32_t hundredths);

  private:
    void Advance(double delta);
    void TakeBack(double seconds);
    void NoteWrap(double rawValue);
    bool Crossed(double target) const;
    void MoveActionAhead();

    Settings& settings_;
    Counter& counter_;
    TimerService& timers_;
    EventLog& log_;
    EngineHost& host_;
    ClockState state_;
    int64_t frequency_ = 0;
    double wrapLimit_ = 3599999.99;

    // The span the time has moved since targets were last checked; a wrap
    // splits it into the part before the wrap and the part after it.
    double segmentFrom_ = 0;
    bool wrapped_ = false;
    double preWrapFrom_ = 0;
    double preWrapTo_ = 0;

    bool counterFailing_ = false;
    bool signShown_ = false;
    bool displayGuard_ = false;
    bool actionGuard_ = false;
    bool labelGuard_ = false;
    char displayText_[kTimeTextSize] = "";
    double renderedSeconds_ = 0;
    char labelText_[kTimeTextSize] = "";
    bool labelSet_ = false;
};

}  // namespace temparix
