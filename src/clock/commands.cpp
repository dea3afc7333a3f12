/*
 * Carries out start, stop, lap and reset, whichever key, button or caller asks for them. Such a
 * command is first held back while holding_ is set, or handed to forward_ if there is one;
 * otherwise the engine is brought to the command's moment, the clock state changes and the host is
 * told. lastMoment_ keeps later commands from being dated before earlier ones, while stateMoment_
 * and MarkState note where the current run began, for laps that arrive late. A session taken up
 * again goes through Resume, then the commands of its past, then FinishResume.
 */
#include "clock/commands.h"

#include "platform/clocktime.h"

#include <cmath>
#include <cstdio>
#include <ctime>

#include "clock/countdown.h"
#include "clock/texts.h"

namespace temparix {

namespace {

// The longest lock-out a timer can hold in milliseconds (about 24 days).
constexpr int32_t kLongestLockoutSeconds = 2147483;

// The translated text with its "%02d" fields filled in order. The text is
// not used as a format, so whatever a translation holds stays plain text.
std::string FillNumbers(const std::string& format, const int32_t (&values)[4]) {
    std::string out;
    size_t next = 0;
    for (size_t i = 0; i < format.size(); ++i) {
        // Only the exact four characters count as a field, and i += 3 together with the loop's own
        // step passes over them. "%02d:%02d" with 1 and 5 gives "01:05"; a fifth field would stay
        // in the text as it is, and numbers without a field are dropped.
        if (next < 4 && format.compare(i, 4, "%02d") == 0) {
            char number[16];
            std::snprintf(number, sizeof number, "%02d", values[next++]);
            out += number;
            i += 3;
        } else {
            out += format[i];
        }
    }
    return out;
}

}  // namespace

// Seconds and nanoseconds joined into one number: 5 s and 250,000,000 ns give 5.25.
double WallClockEpoch() {
    const WallTime now = WallNow();
    return static_cast<double>(now.seconds) + now.nanoseconds / 1e9;
}

Commands::Commands(Settings& settings, ClockEngine& engine, TimerService& timers, EventLog& log,
                   LapList& laps, CommandHost& host)
    : settings_(settings), engine_(engine), timers_(timers), log_(log), laps_(laps), host_(host) {}

// Gives a button back only when no setting is left that could lock it; with a lock-out or the
// release still set, its state stays as it is.
void Commands::ReleaseLockoutsAfterSettings() {
    if (settings_.startStopLockout == 0 && !settings_.releaseRequired) SetStartStopEnabled(true);
    if (settings_.lapLockout == 0 && settings_.lapLockoutAfterStartStop == 0 &&
        !settings_.releaseRequired)
        SetLapEnabled(true);
}

void Commands::SetStartStopEnabled(bool on) {
    buttons_.startStopEnabled = on;
    host_.ButtonsChanged();
}

void Commands::SetLapEnabled(bool on) {
    buttons_.lapEnabled = on;
    host_.ButtonsChanged();
}

void Commands::ArmLockout(TimerId id, int32_t seconds) {
    // Capped before the multiplication: 2147483 * 1000 = 2147483000 still fits 32 bits, one second
    // more would not.
    if (seconds > kLongestLockoutSeconds) seconds = kLongestLockoutSeconds;
    timers_.setInterval(id, seconds * 1000);
    timers_.setEnabled(id, true);
}

// The preset as seconds, with negative fields counted as 0 and the hours cut to the digits shown:
// with hourDigits 2, 123 hours become 23, thus 82800 s. With hourDigits 0 the hours drop out,
// while minutes and seconds still count. The added 0.0005 keeps a hundredth that a double holds
// slightly too low from being cut to the one below.
double Commands::PresetSeconds(const Settings& s) {
    // 10^`hourDigits`, with the exponent kept where 64 bits hold it.
    int64_t p = 1;
    for (int i = 0; i < s.hourDigits && i < 18; ++i) p *= 10;
    const int64_t hours = s.hourDigits != 0 ? (s.presetHours < 0 ? 0 : s.presetHours) % p : 0;
    auto nonNegative = [](int32_t v) { return v < 0 ? int64_t{0} : int64_t{v}; };
    const uint32_t whole = static_cast<uint32_t>(hours * 3600 + nonNegative(s.presetMinutes) * 60 +
                                                 nonNegative(s.presetSeconds));
    return static_cast<double>(whole) +
           static_cast<double>(nonNegative(s.presetHundredths)) * 0.01 + 0.0005;
}

// Keeps a command's moment between the last one taken and now. With the last at 100 and the
// counter at 200, 50 becomes 100, 150 stays and 250 becomes 200. No moment stays no moment, and an
// unreadable counter gives none either.
std::optional<int64_t> Commands::Bounded(std::optional<int64_t> moment) {
    if (!moment) return moment;
    if (lastMoment_ && *moment < *lastMoment_) moment = lastMoment_;
    const std::optional<int64_t> now = engine_.CounterNow();
    if (!now || *moment > *now) return now;
    return moment;
}

void Commands::RunHeld() {
    std::vector<Held> held;
    // Emptied before anything runs: a command that is held again lands in the fresh held_, not in
    // the list being walked. The order of arrival is kept, and each command brings the moment
    // noted when it was held.
    held.swap(held_);
    for (const Held& h : held) {
        switch (h.kind) {
            case Held::Kind::StartStop:
                StartStop(h.moment);
                break;
            case Held::Kind::Lap:
                TakeLap(h.flag, h.moment);
                break;
            case Held::Kind::Reset:
                ResetClock(h.flag, h.moment, h.offerPreset);
                break;
        }
    }
}

// True means the caller must not act itself, since the command belongs to whoever set forward_.
// The moment sent is the command's own or, without one, the counter's reading now.
bool Commands::Forwarding(Forwarded command, std::optional<int64_t> moment) {
    if (!forward_) return false;
    const std::optional<int64_t> at = moment ? moment : engine_.CounterNow();
    if (at) forward_(command, *at);
    return true;
}

void Commands::StartStop(std::optional<int64_t> moment) {
    if (holding_) {
        // The moment is fixed here, so the command counts from when it was given and not from when
        // RunHeld gets to it.
        held_.push_back(
            {Held::Kind::StartStop, false, false, moment ? moment : engine_.CounterNow()});
        return;
    }
    if (Forwarding(Forwarded::StartStop, moment)) return;
    if (!IsReleased()) return;
    if (!buttons_.startStopEnabled) return;
    if (settings_.sendKey != 0) host_.SendKeyCode(settings_.sendKey, settings_.sendKeyModifiers);
    // The flag cleared here is the one tested above, so further commands are turned away until
    // something sets it again.
    if (settings_.startStopLockout > 0) {
        ArmLockout(TimerId::StartStopLockout, settings_.startStopLockout);
        SetStartStopEnabled(false);
    }
    log_.LogEvent("StartStop(%s)", startStopCaption());

    // A stop takes in the time since the last tick, so the clock stops at the
    // moment of the command, not up to a tick before it; a start counts from
    // that moment.
    const bool stopping = engine_.state().running;
    // Bounded first, so the engine is not asked to go behind a command already taken or ahead of
    // the counter. The reading it then stands on becomes the floor for the next command and the
    // start of the new state.
    moment = Bounded(moment);
    const bool counterRead = stopping ? engine_.TakeInElapsed(moment) : engine_.ReadCounter(moment);
    if (counterRead) lastMoment_ = stateMoment_ = engine_.state().lastCounter;
    if (!counterRead) {
        char text[128];
        std::snprintf(text, sizeof text, "Error %d in QueryPerformanceCounter()",
                      engine_.counterError());
        host_.ShowMessageText(text);
        return;
    }
    if (stopping) {
        Stop();
    } else {
        Start();
        // After Start, which may clear the laps and sets lapStart, both of which are noted here. A
        // stop needs no mark, since late laps are taken only while the clock runs.
        MarkState();
    }
}

void Commands::Start() {
    ClockState& s = engine_.state();
    log_.LogEvent("Start the watch.");
    engine_.SetWrapLimit(settings_.hourDigits);
    if (settings_.lapLockoutAfterStartStop > 0) {
        ArmLockout(TimerId::LapLockoutAfterStartStop, settings_.lapLockoutAfterStartStop);
        SetLapEnabled(false);
    }
    // Before lapStart is set, so that the first lap of a run from zero is measured from zero.
    if (settings_.startFromZero) engine_.SetSeconds(0);
    s.lapStart = s.currentSeconds;
    if (settings_.serialOutput) SignalCOM(1);

    SetTargetTimes();
    if (settings_.actionMode == 2) engine_.AlignActionTime();
    // A target the clock already stands on must not go off at once: with the target at 60 and a
    // start at 60.005, the gap is below 0.01 and it stays unarmed.
    s.actionArmed = std::fabs(s.actionTime - s.currentSeconds) >= 0.01;
    s.blinkArmed = std::fabs(s.blinkTime - s.currentSeconds) >= 0.01;

    if (settings_.countdownToTarget) {
        std::optional<double> left =
            CountdownSeconds(settings_.countdownTarget, host_.NowEpoch(), settings_.countdownDaily);
        // With no result, or nothing left until the target, the clock starts from its own time and
        // in its own direction.
        if (left && *left > 0) {
            // The time left is as of the wall clock now, not of the moment.
            engine_.SetSeconds(*left);
            engine_.ReadCounter();
            engine_.SetCountUp(false);
            engine_.SetBlinking(false);
        }
    }
    s.startValue = s.currentSeconds;
    engine_.OnTick(false);
    // The host hears LapsCleared before Started, and the lap count MarkState notes afterwards is
    // that of the emptied list.
    if (settings_.clearLapsAtStart) ClearLapList();
    timers_.setEnabled(TimerId::MinimisedTitle, true);
    engine_.RenderTime(s.currentSeconds);
    // ClockStarted is still called with running false; ButtonsChanged and ClockChanged below
    // already see it true.
    host_.ClockStarted();
    s.running = true;  // the caption reads "Stop" from here on
    host_.ButtonsChanged();
    host_.ClockChanged(CommandHost::Change::Started);
}

void Commands::SetTargetTimes() {
    ClockState& s = engine_.state();
    // actionInterval keeps the plain setting, while actionTime is the moment to watch for, which a
    // reset moves to one interval from the preset.
    s.actionInterval = s.actionTime =
        ClockEngine::SettingSeconds(settings_.actionHours, settings_.actionMinutes,
                                    settings_.actionSeconds, settings_.actionHundredths);
    s.stopTime = ClockEngine::SettingSeconds(settings_.stopHours, settings_.stopMinutes,
                                             settings_.stopSeconds, settings_.stopHundredths);
    s.blinkTime = ClockEngine::SettingSeconds(settings_.blinkHours, settings_.blinkMinutes,
                                              settings_.blinkSeconds, settings_.blinkHundredths);
}

// Sets the clock running as it stood at `counter`, with `seconds` on it. The targets get their
// times but are not armed here, and the minimised title's timer stays off: FinishResume does both
// once the commands of the past have run. Its resumedAt_ and resumedFrom_ come from here.
void Commands::Resume(double seconds, double lapStart, int64_t counter) {
    ClockState& s = engine_.state();
    log_.LogEvent("Resume the watch.");
    engine_.SetWrapLimit(settings_.hourDigits);
    engine_.SetSeconds(seconds);
    engine_.ReadCounter(counter);
    // The commands that follow keep their own moments, also those before
    // the counter reading (a tick's) the journal last saw.
    lastMoment_.reset();
    resumedAt_ = counter;
    resumedFrom_ = seconds;
    s.lapStart = lapStart;
    s.startValue = seconds;
    SetTargetTimes();
    s.running = true;
    engine_.RenderTime(seconds);  // the display a lap of that past is listed by
    host_.ButtonsChanged();
}

void Commands::FinishResume() {
    ClockState& s = engine_.state();
    // One of the commands run since Resume may have stopped the clock; then there is no time left
    // to take in.
    if (!s.running) return;
    const double from = resumedFrom_;
    const bool countUp = engine_.countUp();
    // Judged from where the clock resumed: a stop time already behind it then neither stops the
    // clock now nor is armed below.
    const bool stopAhead =
        settings_.stopAtTime && (countUp ? s.stopTime > from : s.stopTime < from);
    if (!engine_.TakeInElapsed()) engine_.ReadCounter();
    const double now = s.currentSeconds;
    // Reached, or gone past through a wrap. Counting up from 80 with the stop at 90, 95 has passed
    // it, and so has 3, because a count that went up can be below its start only after wrapping.
    // Counting down is the mirror image.
    const bool stopPassed =
        stopAhead && (countUp ? now >= s.stopTime || now < from : now <= s.stopTime || now > from);
    if (stopPassed) {
        // It would have stopped there; nothing else of the stop is done now.
        engine_.SetSeconds(s.stopTime);
        s.running = false;
    } else {
        engine_.SetSeconds(now);  // the span the program was gone is not judged
        if (settings_.actionMode == 2) engine_.AlignActionTime();
        s.actionArmed = std::fabs(s.actionTime - s.currentSeconds) >= 0.01;
        s.blinkArmed = std::fabs(s.blinkTime - s.currentSeconds) >= 0.01;
        s.stopArmed = stopAhead;
        timers_.setEnabled(TimerId::MinimisedTitle, true);
    }
    // Commands held elsewhere while the program was gone (a station's) may
    // still come with moments of that span: only the journal's last moment,
    // or a later one of the commands just run, bounds them.
    lastMoment_ = std::max(lastMoment_.value_or(resumedAt_), resumedAt_);
    stateMoment_ = resumedAt_;
    MarkState();
    engine_.RenderTime(s.currentSeconds);
    host_.ButtonsChanged();
}

void Commands::Stop() {
    ClockState& s = engine_.state();
    log_.LogEvent("Stop the watch.");
    if (settings_.serialOutput) SignalCOM(2);
    timers_.setEnabled(TimerId::MinimisedTitle, false);
    engine_.RenderTime(s.currentSeconds);
    engine_.ShowTimeInMinimisedTitle();
    s.running = false;  // the caption reads "Start" from here on
    // The next start then needs the release button again, as StartStop turns every command away
    // until IsReleased holds.
    if (settings_.stopWithdrawsRelease && buttons_.releaseVisible) {
        buttons_.released = false;
        buttons_.startStopEnabled = false;
    }
    host_.ButtonsChanged();
    host_.ClockChanged(CommandHost::Change::Stopped);
    if (settings_.copyAtStop) host_.CopyTimeToClipboard();
    // Runs with running already false, which TakeLap accepts only because of the true passed here.
    // The host therefore hears Stopped before the Lap of the same moment.
    if (host_.LapWindowVisible()) TakeLap(true);
    if (settings_.sheetAtStop) host_.EnterInSpreadsheet(s.currentSeconds, true);
}

// Notes how many laps are listed and where the lap in progress began. A late lap looks for its
// predecessor only among lines added since, and falls back on lateFrom_ if it finds none.
void Commands::MarkState() {
    lateFirst_ = laps_.lines().size();
    lateFrom_ = engine_.state().lapStart;
}

void Commands::TakeLap(bool fromStop, std::optional<int64_t> moment) {
    if (holding_) {
        held_.push_back({Held::Kind::Lap, fromStop, false, moment ? moment : engine_.CounterNow()});
        return;
    }
    // The lap that belongs to a stop is not forwarded: the stop itself passed that point and is
    // being carried out here.
    if (!fromStop && Forwarding(Forwarded::Lap, moment)) return;
    ClockState& s = engine_.state();
    // The timers decide, not the button's flag, so laps from keys and from a stop are locked out
    // as well.
    if (timers_.isEnabled(TimerId::LapLockout) ||
        timers_.isEnabled(TimerId::LapLockoutAfterStartStop))
        return;
    if (!s.running && !fromStop) return;
    // The lap gets the time of the command, not that of the last tick; a
    // stop has taken it in already. An unreadable counter leaves the last tick's.
    // A station's lap that comes after later ones (held by its link) is
    // taken at its own moment, as long as the clock ran through it since its
    // last start, stop or reset: listed where it comes, its time and split
    // its own; the laps after it in time keep theirs.
    const bool late = lapsAtTheirMoments_ && s.running && !fromStop && moment && lastMoment_ &&
                      *moment < *lastMoment_ && (!stateMoment_ || *moment >= *stateMoment_);
    if (late) {
        const int64_t latest = *lastMoment_;
        if (!engine_.TakeInElapsed(*moment)) return;
        // The floor stays at the later moment, so the next ordinary command is not dated back to
        // this lap.
        lastMoment_ = latest;
        log_.LogEvent("A lap of an earlier moment.");
    } else if (s.running && engine_.TakeInElapsed(Bounded(moment))) {
        lastMoment_ = s.lastCounter;
    }
    // Not at a stop, where the digits stay on the final time anyway.
    if (settings_.lapFreeze > 0 && !fromStop) {
        // The held digits show the moment of this lap.
        engine_.RenderTime(s.currentSeconds);
        ArmLockout(TimerId::LapFreeze, settings_.lapFreeze);
    }
    if (settings_.lapLockout > 0) {
        ArmLockout(TimerId::LapLockout, settings_.lapLockout);
        SetLapEnabled(false);
    }
    log_.LogEvent("Zwischenzeit()");
    double from = s.lapStart;
    if (late) {
        // From the lap before it in time, or where the laps began.
        from = lateFrom_;
        const bool up = engine_.countUp();
        const LapLines& lines = laps_.lines();
        // Backwards from the newest line to the first that is not past this lap. Counting up with
        // lines at 10 and 30, a late lap at 20 skips 30 and takes 10, so its lap time is 10. The
        // test on i comes before its decrement, so the index never runs below 0.
        for (size_t i = lines.size(); i-- > 0 && i >= lateFirst_;) {
            const double t = lines[i].seconds;
            if (up ? t <= s.currentSeconds : t >= s.currentSeconds) {
                from = t;
                break;
            }
        }
    }
    const double lap = std::fabs(s.currentSeconds - from);
    if (settings_.copyAtLap) host_.CopyTimeToClipboard();
    if (settings_.sheetAtLap) host_.EnterInSpreadsheet(s.currentSeconds, false);
    if (!host_.LapWindowVisible()) {
        host_.DockCompanions();
        host_.ShowLapWindow();
        // Hands the keyboard focus back after the lap window was shown, provided the button can
        // take it.
        if (buttons_.startStopEnabled) host_.FocusStartStopButton();
    }
    // With an empty display no line is added and no Lap is reported, but an ordinary lap still
    // moves lapStart.
    const bool listed = engine_.displayText()[0] != '\0';
    if (listed) {
        // The line shows the time of the lap itself, also while a display
        // freeze holds the digits on an older time.
        char display[kTimeTextSize];
        FormatDisplayTime(s.currentSeconds, TimeFormat::From(settings_), display, sizeof display);
        laps_.AddLapLine(display, FormatLapTime(lap, TimeFormat::From(settings_)), s.currentSeconds,
                         lap);
        host_.LapListChanged();
    }
    // A late lap leaves it alone, so the next ordinary lap is still measured from the latest one
    // in time.
    if (!late) s.lapStart = s.currentSeconds;
    if (listed) host_.ClockChanged(CommandHost::Change::Lap);
}

// Sets the clock to the preset without stopping it. The preset is taken directly when
// resetWithoutPreset is set, unless offerPreset overrides that; otherwise withDialog decides
// whether the user may edit it first. The lap list is left as it is.
void Commands::ResetClock(bool withDialog, std::optional<int64_t> moment, bool offerPreset) {
    if (holding_) {
        held_.push_back(
            {Held::Kind::Reset, withDialog, offerPreset, moment ? moment : engine_.CounterNow()});
        return;
    }
    if (Forwarding(Forwarded::Reset, moment)) return;
    ClockState& s = engine_.state();
    host_.ResetInputLatches();
    log_.LogEvent("Reset-Button.");
    engine_.SetBlinking(false);

    // A running clock counts on from the preset as of the reset's moment.
    auto setPreset = [&] {
        engine_.SetSeconds(PresetSeconds(settings_));
        // The new reading makes the time that follows count from the preset; otherwise the span
        // before the reset would be added to it.
        if (s.running && engine_.ReadCounter(Bounded(moment)))
            lastMoment_ = stateMoment_ = s.lastCounter;
    };
    if (settings_.resetWithoutPreset && !offerPreset) {
        s.stopArmed = s.blinkArmed = s.actionArmed = false;
        setPreset();
    } else {
        const bool wasOnTop = host_.StaysOnTop();
        if (wasOnTop) host_.SetStayOnTop(false);
        bool accepted = false;
        if (withDialog) {
            PresetTime time{settings_.presetHours, settings_.presetMinutes, settings_.presetSeconds,
                            settings_.presetHundredths};
            {
                // The inner braces end the modal scope with the dialog, before its result is used.
                const ModalScope modal(*this);
                accepted = host_.ShowPresetDialog(time);
            }
            if (accepted) {
                settings_.presetHours = time.hours;
                settings_.presetMinutes = time.minutes;
                settings_.presetSeconds = time.seconds;
                settings_.presetHundredths = time.hundredths;
            }
        }
        // A cancelled dialog leaves the preset and the time on the clock as they were.
        if (accepted || !withDialog) {
            // A moment from before the dialog is stale once it closes.
            if (withDialog) moment.reset();
            setPreset();
            // One interval away from the preset in the direction of counting: with an interval of
            // 60, a preset of 10 counting up gives about 70, and one of 300 counting down about
            // 240.
            s.actionTime = engine_.countUp() ? s.currentSeconds + s.actionInterval
                                             : s.currentSeconds - s.actionInterval;
        }
        s.stopArmed = s.actionArmed = s.blinkArmed = false;
        if (settings_.stayOnTop && !host_.StaysOnTop()) host_.SetStayOnTop(true);
    }
    log_.LogEvent("Reset()");
    s.lapStart = s.currentSeconds;
    MarkState();
    engine_.RenderTime(s.currentSeconds);
    engine_.ShowTimeInMinimisedTitle();
    host_.ClockChanged(CommandHost::Change::Reset);
}

// Without a visible release button nothing has to be released, so start and stop are open.
bool Commands::IsReleased() const {
    return !buttons_.releaseVisible || buttons_.released;
}

// Works as a toggle, and startStopEnabled follows it at once in both directions.
void Commands::ReleaseButtonClick() {
    if (!buttons_.released) {
        buttons_.released = true;
        buttons_.startStopEnabled = true;
        host_.ButtonsChanged();
        host_.FocusStartStopButton();
    } else {
        buttons_.released = false;
        buttons_.startStopEnabled = false;
        host_.ButtonsChanged();
    }
}

void Commands::UpdateReleaseButton(int windowWidth) {
    constexpr int kNarrowest = 635;
    // Below 635 the button goes, above 635 it comes, and at exactly 635 it stays as it is, so it
    // does not flicker at the edge. Once hidden, IsReleased is true and start/stop opens; once
    // shown again, the earlier released value decides.
    if (buttons_.releaseVisible && (windowWidth < kNarrowest || !settings_.releaseRequired)) {
        buttons_.releaseVisible = false;
        buttons_.startStopEnabled = IsReleased();
        host_.ButtonsChanged();
    } else if (!buttons_.releaseVisible && windowWidth > kNarrowest && settings_.releaseRequired) {
        buttons_.releaseVisible = true;
        buttons_.startStopEnabled = IsReleased();
        host_.ButtonsChanged();
    }
}

// Separate tests, not a chain, so one key may meet several of them. Only Q, C and Insert ask for
// Ctrl; the others act whatever modifiers are held. Start, lap and reset go without a moment here,
// which stands for now.
void Commands::RouteKey(int key, unsigned modifiers) {
    const bool ctrl = modifiers & CtrlKey;
    if ((modifiers & (ShiftKey | AltKey | CtrlKey)) == 0) log_.LogEvent("Key 0x%X pressed.", key);
    if (key == vk::F1) host_.ShowHelp();
    if (key == vk::Q && ctrl) host_.CloseMainWindow();
    if (key == vk::C && ctrl) host_.CopyTimeToClipboard();
    if (key == vk::B) engine_.SetBlinking(false);
    if (key == vk::Insert && ctrl) host_.CopyTimeToClipboard();
    if (key == vk::Space) StartStop();
    if (key == vk::Escape) ResetClock(false);
    if (key == vk::Plus || key == vk::Add) {
        engine_.SetCountUp(true);
        engine_.SetBlinking(false);
    }
    if (key == vk::Minus || key == vk::Subtract) {
        engine_.SetCountUp(false);
        engine_.SetBlinking(false);
    }
    if (key == vk::Z && !settings_.transparent) TakeLap(false);
    if (key == vk::T) host_.ToggleTransparency();
}

void Commands::StartStopButtonDown() {
    log_.LogEvent("Start-/Stop-Button.");
    host_.ResetNoiseCounters();
    StartStop();
}

void Commands::LapButtonDown() {
    log_.LogEvent("Zwischenzeit-Button.");
    TakeLap(false);
}

void Commands::SetCountUp(bool up) {
    engine_.SetCountUp(up);
}

// Does not touch lapStart: the next lap is still measured from the last one, even though that line
// is gone.
void Commands::ClearLapList() {
    laps_.Clear();
    host_.LapListChanged();
    host_.ClockChanged(CommandHost::Change::LapsCleared);
    if (buttons_.startStopEnabled) host_.FocusStartStopButton();
}

// The kind tells the host the occasion: 1 for a start, 2 for a stop, 0 for the target actions.
void Commands::SignalCOM(int kind) {
    log_.LogEvent("SignalCOM()...");
    host_.PulseSerialLines(kind);
}

std::string Commands::ActionMessageText() {
    const int32_t time[4] = {settings_.actionHours, settings_.actionMinutes,
                             settings_.actionSeconds, settings_.actionHundredths};
    // Both keys are written out as literals because the translation tools collect only literal
    // text from QT_TRANSLATE_NOOP.
    return FillNumbers(host_.Translate(settings_.actionMode == 1 ? QT_TRANSLATE_NOOP("Keys", "T4")
                                                                 : QT_TRANSLATE_NOOP("Keys", "T7")),
                       time);
}

void Commands::RunTargetActions() {
    // A host call below may let events run, and a tick among them could lead back here; the guard
    // keeps the actions from starting a second time inside the first.
    if (actionsGuard_) return;
    actionsGuard_ = true;
    host_.BringClockIntoView(settings_.transparent);
    // An open dialog keeps its place in front; the clock is only brought into view.
    if (!modalOpen()) host_.BringToForeground();
    if (!settings_.actionProgram.empty()) host_.RunProgram(settings_.actionProgram);
    if (!settings_.actionSound.empty()) host_.PlayActionSound(settings_.actionSound);
    if (settings_.actionDtr || settings_.actionRts) SignalCOM(0);
    if (settings_.actionMessage) host_.ShowActionMessage();
    // Last, so that the program, the sound, the serial signal and the message have had their calls
    // before the power-off is asked for.
    if (settings_.actionShutdown) host_.PowerOff();
    actionsGuard_ = false;
}

}  // namespace temparix
