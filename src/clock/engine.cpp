#include "clock/engine.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace temparix {

namespace {

constexpr double kStopTolerance = 0.02;
constexpr double kBlinkTolerance = 0.05;
constexpr double kActionTolerance = 0.1;

// Whether `t` lies in the half-open span the time moved through from `from` to `to`.
bool Between(double from, double to, double t) {
    if (to > from) return from < t && t <= to;
    if (to < from) return to <= t && t < from;
    return false;
}

// How many steps of `interval` take `value` past `limit` (at least one).
double StepsPast(double value, double limit, double interval) {
    double gap = std::fabs(limit - value);
    double n = std::floor(gap / interval) + 1;
    return n < 1 ? 1 : n;
}

}  // namespace

ClockEngine::ClockEngine(Settings& settings, Counter& counter, TimerService& timers, EventLog& log,
                         EngineHost& host)
    : settings_(settings), counter_(counter), timers_(timers), log_(log), host_(host) {
    // The periodic timers' fixed intervals; the one-shot timers get theirs when armed.
    timers_.setInterval(TimerId::Tick, 10);
    timers_.setInterval(TimerId::MinimisedTitle, 100);
    timers_.setInterval(TimerId::BlinkStep, 250);
    frequency_ = counter_.frequency();
    if (frequency_ <= 0) {
        char text[128];
        std::snprintf(text, sizeof text, "Error %d in QueryPerformanceFrequency()",
                      counter_.errorCode());
        host_.ShowMessageText(text);
    }
}

double ClockEngine::SettingSeconds(int32_t hours, int32_t minutes, int32_t seconds,
                                   int32_t hundredths) {
    int64_t whole = int64_t{hours} * 3600 + int64_t{minutes} * 60 + seconds;
    return static_cast<double>(whole) + hundredths * 0.01;
}

void ClockEngine::OnTimer(TimerId id) {
    switch (id) {
        case TimerId::Tick:
            OnTick(true);
            break;
        case TimerId::MinimisedTitle:
            ShowTimeInMinimisedTitle();
            break;
        case TimerId::BlinkStep:
            OnBlinkStep();
            break;
        case TimerId::StartStopLockout:
            timers_.setEnabled(TimerId::StartStopLockout, false);
            host_.EnableStartStopButton();
            break;
        case TimerId::LapLockout:
        case TimerId::LapLockoutAfterStartStop:
            timers_.setEnabled(id, false);
            host_.EnableLapButton();
            break;
        case TimerId::LapFreeze:
            // The freeze held only the display: show the time as it is now. A
            // stopped clock has nothing to add.
            timers_.setEnabled(TimerId::LapFreeze, false);
            if (state_.running)
                OnTick(false);
            else
                RenderTime(state_.currentSeconds);
            break;
    }
}

bool ClockEngine::ReadCounter(std::optional<int64_t> at) {
    std::optional<int64_t> now = at ? at : counter_.read();
    if (!now) return false;
    counterFailing_ = false;
    state_.lastCounter = *now;
    return true;
}

bool ClockEngine::TakeInElapsed(std::optional<int64_t> at) {
    std::optional<int64_t> now = at ? at : counter_.read();
    if (!now) return false;
    counterFailing_ = false;
    const double delta = frequency_ > 0 ? static_cast<double>(*now - state_.lastCounter) /
                                              static_cast<double>(frequency_)
                                        : 0.0;
    // Stored before anything that may open a modal window, so nested ticks
    // and commands count only the time after this reading.
    state_.lastCounter = *now;
    if (delta < 0)
        TakeBack(-delta);
    else
        Advance(delta);
    return true;
}

void ClockEngine::TakeBack(double seconds) {
    // A tick ran between the moment and now: the clock goes back to the
    // moment, never across a wrap, and targets are judged from there on.
    ClockState& s = state_;
    if (countUp()) {
        const double back = s.currentSeconds - seconds;
        s.currentSeconds = s.currentSeconds >= 0 && back < 0 ? 0 : back;
    } else {
        s.currentSeconds = std::min(wrapLimit_, s.currentSeconds + seconds);
    }
    segmentFrom_ = s.currentSeconds;
}

void ClockEngine::Advance(double delta) {
    ClockState& s = state_;
    if (countUp()) {
        const double raw = s.currentSeconds + delta;
        if (raw > wrapLimit_) {
            s.currentSeconds = 0;
            NoteWrap(raw);
            if (settings_.actionMode == 2) s.actionTime = 0 + s.actionInterval;
        } else {
            s.currentSeconds = raw;
        }
    } else {
        const double raw = s.currentSeconds - delta;
        if (raw < 0 && !settings_.countPastZero) {
            s.currentSeconds = wrapLimit_;
            NoteWrap(raw);
            if (settings_.actionMode == 2) s.actionTime = wrapLimit_ - s.actionInterval;
        } else {
            s.currentSeconds = raw;
        }
    }
}

void ClockEngine::NoteWrap(double rawValue) {
    if (!wrapped_) {
        wrapped_ = true;
        preWrapFrom_ = segmentFrom_;
        preWrapTo_ = rawValue;
    }
    segmentFrom_ = state_.currentSeconds;
}

void ClockEngine::SetSeconds(double seconds) {
    state_.currentSeconds = seconds;
    segmentFrom_ = seconds;
    wrapped_ = false;
}

bool ClockEngine::Crossed(double target) const {
    return Between(segmentFrom_, state_.currentSeconds, target) ||
           (wrapped_ && Between(preWrapFrom_, preWrapTo_, target));
}

void ClockEngine::MoveActionAhead() {
    ClockState& s = state_;
    if (!(s.actionInterval > 0)) {
        s.actionTime += countUp() ? s.actionInterval : -s.actionInterval;
        return;
    }
    // One step as a rule; more when a late tick left the clock beyond the
    // next step already, so the actions keep their rhythm instead of
    // trailing behind the clock for good.
    if (countUp()) {
        double n = s.currentSeconds < s.actionTime + s.actionInterval
                       ? 1
                       : StepsPast(s.actionTime, s.currentSeconds, s.actionInterval);
        s.actionTime += n * s.actionInterval;
    } else {
        double n = s.currentSeconds > s.actionTime - s.actionInterval
                       ? 1
                       : StepsPast(s.actionTime, s.currentSeconds, s.actionInterval);
        s.actionTime -= n * s.actionInterval;
    }
}

void ClockEngine::OnTick(bool periodic) {
    ClockState& s = state_;
    if (!s.running && periodic) return;
    const bool frozen = timers_.isEnabled(TimerId::LapFreeze);

    if (!TakeInElapsed() && !counterFailing_) {
        // One box per failing stretch, not one every 10 ms.
        counterFailing_ = true;
        char text[128];
        std::snprintf(text, sizeof text, "Error %d in QueryPerformanceCounter",
                      counter_.errorCode());
        host_.ShowMessageText(text);
    }

    if (!frozen && !displayGuard_) {
        displayGuard_ = true;
        RenderTime(s.currentSeconds);
        displayGuard_ = false;
    }

    // A late tick may have carried the time past a target without landing in
    // its window: judge each target against the whole span moved through.
    const bool stopCrossed = Crossed(s.stopTime);
    const bool blinkCrossed = Crossed(s.blinkTime);
    const bool actionCrossed = Crossed(s.actionTime);
    bool stoppedHere = false;

    if (stopCrossed || std::fabs(s.stopTime - s.currentSeconds) < kStopTolerance) {
        if (s.running && settings_.stopAtTime && s.stopArmed) {
            log_.LogEvent("StopSecs.");
            host_.StartStop();
            stoppedHere = !s.running;
            SetSeconds(s.stopTime);
            s.blinkArmed = false;
            if (!frozen) RenderTime(s.currentSeconds);
            s.stopArmed = false;
        }
    } else {
        s.stopArmed = true;
    }

    if (blinkCrossed || std::fabs(s.blinkTime - s.currentSeconds) < kBlinkTolerance) {
        if (s.running && s.blinkArmed && settings_.blinkAtTime) {
            s.blinkArmed = false;
            SetBlinking(true);
        }
    } else {
        s.blinkArmed = true;
    }

    // The automatic stop of this tick does not swallow an action time the
    // clock passed on its way to the stop time.
    if (!actionGuard_ && (s.running || stoppedHere)) {
        actionGuard_ = true;
        if (actionCrossed || std::fabs(s.actionTime - s.currentSeconds) < kActionTolerance) {
            if (s.actionArmed) {
                if (!frozen) host_.RepaintClockNow();
                s.actionArmed = false;
                if (settings_.actionMode == 2)
                    MoveActionAhead();
                else if (settings_.restartAtZero)
                    SetSeconds(s.startValue);
                host_.RunTargetActions();
            }
        } else {
            s.actionArmed = true;
        }
        if (settings_.speech) host_.SpeakDue(s.currentSeconds);
        actionGuard_ = false;
    }

    segmentFrom_ = s.currentSeconds;
    wrapped_ = false;
}

void ClockEngine::ShowTimeInMinimisedTitle() {
    if (state_.taskbarShowsTime) host_.SetApplicationTitle(displayText_);
}

void ClockEngine::OnBlinkStep() {
    host_.SetDigitColour(state_.blinkPhase ? settings_.digitColour : settings_.blinkColour);
    state_.blinkPhase = !state_.blinkPhase;
}

void ClockEngine::SetWrapLimit(int hourDigits) {
    static constexpr double kLimits[] = {3599.99,    35999.99,    359999.99,
                                         3599999.99, 35999999.99, 359999999.99};
    if (hourDigits >= 0 && hourDigits <= 5) wrapLimit_ = kLimits[hourDigits];
}

void ClockEngine::SetBlinking(bool on) {
    timers_.setEnabled(TimerId::BlinkStep, on);
    if (!on && host_.WindowsCreated()) host_.SetDigitColour(settings_.digitColour);
}

void ClockEngine::suiRadioButton1Click() {
    log_.LogEvent("Plus");
    SetBlinking(false);
    AlignActionTime();
}

void ClockEngine::suiRadioButton2Click() {
    log_.LogEvent("Minus");
    SetBlinking(false);
    AlignActionTime();
}

void ClockEngine::AlignActionTime() {
    ClockState& s = state_;
    if (!(s.actionInterval > 0)) return;
    // Whole steps at once: a small interval far from the clock would take
    // billions of single steps.
    if (countUp() && s.actionTime < s.currentSeconds) {
        s.actionTime +=
            std::ceil((s.currentSeconds - s.actionTime) / s.actionInterval) * s.actionInterval;
        for (int i = 0; i < 4 && s.actionTime < s.currentSeconds; ++i)
            s.actionTime += s.actionInterval;
    } else if (!countUp() && s.actionTime > s.currentSeconds) {
        s.actionTime -=
            std::ceil((s.actionTime - s.currentSeconds) / s.actionInterval) * s.actionInterval;
        for (int i = 0; i < 4 && s.actionTime > s.currentSeconds; ++i)
            s.actionTime -= s.actionInterval;
    }
}

void ClockEngine::SetCountUp(bool up) {
    if (up == settings_.countUp) return;
    // The time since the last tick passed in the old direction: take it in
    // before the new one counts, or a stop or lap right after the change would
    // count it backwards.
    if (state_.running) TakeInElapsed();
    settings_.countUp = up;
    host_.DirectionChanged(up);
    if (up)
        suiRadioButton1Click();
    else
        suiRadioButton2Click();
}

void ClockEngine::RenderTime(double seconds) {
    renderedSeconds_ = seconds;
    const bool negative =
        FormatDisplayTime(seconds, TimeFormat::From(settings_), displayText_, sizeof displayText_);
    if (labelGuard_) return;
    labelGuard_ = true;
    if (!labelSet_ || std::strcmp(labelText_, displayText_) != 0) {
        std::memcpy(labelText_, displayText_, sizeof labelText_);
        labelSet_ = true;
        host_.SetClockText(labelText_);
    }
    if (negative && !signShown_) {
        host_.FitClockFont();
        signShown_ = true;
    } else if (!negative && signShown_) {
        host_.FitClockFont();
        signShown_ = false;
    }
    labelGuard_ = false;
}

}  // namespace temparix
