#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "clock/engine.h"
#include "clock/laplist.h"
#include "clock/preset.h"
#include "log/eventlog.h"
#include "settings/settings.h"

namespace temparix {

// Requests the command path queues for the window to handle after the
// current event (the tick, a key) has finished.
// Key codes as the program knows them (the Windows virtual-key codes); the
// window maps its toolkit's keys to these.
namespace vk {
inline constexpr int Escape = 0x1B, Space = 0x20, Insert = 0x2D, B = 0x42, C = 0x43, Q = 0x51,
                     T = 0x54, Z = 0x5A, Add = 0x6B, Subtract = 0x6D, F1 = 0x70, Plus = 0xBB,
                     Minus = 0xBD;
}
// Modifier bits of a key event.
enum KeyModifier : unsigned { ShiftKey = 1, AltKey = 2, CtrlKey = 4 };

// What the command path asks of the window, the companion windows and the
// outputs.
class CommandHost {
  public:
    virtual ~CommandHost() = default;

    // The Start/Stop, lap and release buttons show new captions or states.
    virtual void ButtonsChanged() = 0;
    virtual void FocusStartStopButton() = 0;
    virtual void CloseMainWindow() = 0;
    virtual void ShowHelp() = 0;
    virtual void ToggleTransparency() = 0;
    virtual bool StaysOnTop() const = 0;
    virtual void SetStayOnTop(bool on) = 0;
    virtual void DockCompanions() = 0;
    // Modal; true when the user pressed "Übernehmen". `time` holds the
    // selection going in and the chosen time coming out.
    virtual bool ShowPresetDialog(PresetTime& time) = 0;
    virtual bool LapWindowVisible() const = 0;
    virtual void ShowLapWindow() = 0;
    virtual void LapListChanged() = 0;

    // Inputs whose one-shot state a reset clears (serial latch, noise counters).
    virtual void ResetInputLatches() = 0;
    virtual void ResetNoiseCounters() = 0;

    // Outputs.
    virtual void SendKeyCode(int32_t key, int32_t modifiers) = 0;
    virtual void CopyTimeToClipboard() = 0;
    virtual void EnterInSpreadsheet(double seconds, bool stopEntry) = 0;
    virtual void RunProgram(const std::string& target) = 0;
    virtual void PowerOff() = 0;
    // The action sound, the message window, and the serial output lines (0 at
    // the action time, 1 at start, 2 at stop). The host runs the last two once
    // the current command has returned.
    virtual void PlayActionSound(const std::string& file) = 0;
    virtual void ShowActionMessage() = 0;
    // The clock started a run (not a continuation): outputs that follow a run begin again.
    virtual void ClockStarted() = 0;
    virtual void PulseSerialLines(int when) = 0;

    // The target actions bring the clock into view: the overlay when the
    // transparent mode is on, the main window otherwise.
    virtual void BringClockIntoView(bool transparent) = 0;
    virtual void BringToForeground() = 0;

    // The clock changed in a way a record of the session keeps (the journal);
    // called once the change is complete.
    enum class Change { Started, Stopped, Lap, Reset, LapsCleared };
    virtual void ClockChanged(Change change) = 0;

    // A text of the active language by its key ("T4", "T7").
    virtual std::string Translate(const std::string& key) = 0;
    virtual void ShowMessageText(const std::string& text) = 0;
    // The wall clock, seconds since 1970-01-01 UTC; only the countdown to a
    // date and time reads it.
    virtual double NowEpoch() const = 0;
};

// The wall clock, seconds since 1970-01-01 UTC.
double WallClockEpoch();

struct CommandButtons;

// What a view's own controls do and show: the buttons, the keys, the lap
// list's "clear", the direction; all on the command path with its lock-outs.
// The one part of the commands a view reaches.
class ViewControls {
  public:
    virtual ~ViewControls() = default;
    virtual void StartStopButtonDown() = 0;  // Start/Stop and lap act on mouse-down
    virtual void LapButtonDown() = 0;
    virtual void ResetButtonClick() = 0;
    virtual void ReleaseButtonClick() = 0;
    // `modifiers`: KeyModifier bits.
    virtual void RouteKey(int key, unsigned modifiers) = 0;
    // The window's width decides whether the release button shows.
    virtual void UpdateReleaseButton(int windowWidth) = 0;
    virtual void ClearLapList() = 0;
    virtual void SetCountUp(bool up) = 0;
    // The buttons as they stand: captions and states.
    virtual const char* startStopCaption() const = 0;
    virtual const char* releaseCaption() const = 0;
    virtual const CommandButtons& buttons() const = 0;
    // The Start/Stop button as the release key leaves it, at the window's show.
    virtual void ShowReleaseState() = 0;
};

// The state of the main window's command buttons. The Start/Stop caption is
// not stored: it follows the clock's running flag.
struct CommandButtons {
    bool startStopEnabled = true;
    bool lapEnabled = true;
    bool releaseVisible = false;
    bool released = false;  // the release button reads "Sperren"
};

// Start/Stop, lap, reset and release, the key router and the target actions:
// the one path every source of commands goes through, so lock-outs, release
// and logging apply to all of them alike. It works on the engine's state and
// asks the window for everything else.
class Commands final : public ViewControls {
  public:
    Commands(Settings& settings, ClockEngine& engine, TimerService& timers, EventLog& log,
             LapList& laps, CommandHost& host);

    // `moment`, a counter reading, is when the command was given (an input's
    // edge seen earlier); without one the command acts as of now.
    void StartStop(std::optional<int64_t> moment = std::nullopt);
    void TakeLap(bool fromStop, std::optional<int64_t> moment = std::nullopt);
    // `offerPreset`: the preset dialog opens even where the settings say a
    // reset takes the preset without asking (the settings dialog's reset).
    void ResetClock(bool withDialog, std::optional<int64_t> moment = std::nullopt,
                    bool offerPreset = false);
    void RunTargetActions();
    // A session brought back: the clock runs from `seconds` as of the
    // counter reading `counter` (which may lie far in the past), its targets
    // set as a start sets them, but nothing else a start does (no outputs,
    // no lock-outs). Commands of that past may follow, with their moments;
    // then FinishResume takes in the time up to now without judging the
    // targets of the span the program was gone, except that a stop time
    // passed meanwhile leaves the clock standing at it.
    void Resume(double seconds, double lapStart, int64_t counter);
    void FinishResume();
    // The message window's text, in the language active now: the action
    // time reached, or the interval elapsed in repeated mode.
    std::string ActionMessageText();

    bool IsReleased() const;
    void ReleaseButtonClick() override;
    void UpdateReleaseButton(int windowWidth) override;
    void RouteKey(int key, unsigned modifiers) override;
    void StartStopButtonDown() override;
    void LapButtonDown() override;
    void ResetButtonClick() override { ResetClock(true); }
    void ClearLapList() override;
    void SetCountUp(bool up) override;
    void ShowReleaseState() override { SetStartStopEnabled(IsReleased()); }
    // Serial output request (0 action time, 1 start, 2 stop).
    void SignalCOM(int kind);

    const char* startStopCaption() const override {
        return engine_.state().running ? "Stop" : "Start";
    }
    bool clockRunning() const { return engine_.state().running; }
    const char* releaseCaption() const override {
        return buttons_.released ? "Sperren" : "Freigeben";
    }
    const CommandButtons& buttons() const override { return buttons_; }
    void SetStartStopEnabled(bool on);
    // After the settings dialog: the buttons whose lock-outs the settings no
    // longer ask for are free again.
    void ReleaseLockoutsAfterSettings();
    void SetLapEnabled(bool on);

    // While one is held, a modal window of the program is open (a target's
    // "to the front" then leaves the window where it is). Counted, so a box
    // over a dialog ends only its own part.
    class ModalScope {
      public:
        explicit ModalScope(Commands& commands) : commands_(&commands) { ++commands_->modals_; }
        ModalScope(ModalScope&& other) noexcept : commands_(other.commands_) {
            other.commands_ = nullptr;
        }
        ModalScope(const ModalScope&) = delete;
        ModalScope& operator=(const ModalScope&) = delete;
        ModalScope& operator=(ModalScope&&) = delete;
        ~ModalScope() {
            if (commands_) --commands_->modals_;
        }

      private:
        Commands* commands_;
    };
    bool modalOpen() const { return modals_ > 0; }

    // While a question decides which session the clock is (the restore
    // question at the start), Start/Stop, laps and resets are kept, each
    // with its moment, instead of acting on a clock about to be replaced;
    // RunHeld runs them in order on the session the answer left.
    void Hold(bool on) { holding_ = on; }
    void RunHeld();

    // While the program is a station of another clock, Start/Stop, laps and
    // resets go to that clock, each with its moment (a counter reading; now
    // when the input gave none), instead of acting here: the clock applies
    // its own release, lock-outs and log to them. An empty function ends it.
    enum class Forwarded { StartStop, Lap, Reset };
    using Forward = std::function<void(Forwarded command, int64_t moment)>;
    // While on, a lap whose moment is before the last command's (a station's,
    // whose link held it) is taken at that moment instead of the later one,
    // back to the last start, stop or reset.
    void TakeLapsAtTheirMoments(bool on) { lapsAtTheirMoments_ = on; }
    // The moment of the last command that read the counter (none before one).
    std::optional<int64_t> lastMoment() const { return lastMoment_; }
    void ForwardTo(Forward forward) { forward_ = std::move(forward); }

    // The preset in seconds as reset sets it: hours modulo 10^`hourDigits`, and half a
    // millisecond so the truncating display shows it exactly.
    static double PresetSeconds(const Settings& settings);

  private:
    void Start();
    void Stop();
    // The action, stop and blink times of the settings, as a run begins.
    void SetTargetTimes();
    // A command's moment, kept between the previous command's and now.
    std::optional<int64_t> Bounded(std::optional<int64_t> moment);
    void ArmLockout(TimerId id, int32_t seconds);
    void MoveActionTimeBehindTheClock();

    Settings& settings_;
    ClockEngine& engine_;
    TimerService& timers_;
    EventLog& log_;
    LapList& laps_;
    CommandHost& host_;
    CommandButtons buttons_;
    bool actionsGuard_ = false;
    int64_t resumedAt_ = 0;  // the counter a resumed session continued from
    // The moment of the last start, stop, reset or resume: a late lap goes
    // no further back; and where the laps since then begin (the first line
    // and the lap start), for a late lap's split.
    std::optional<int64_t> stateMoment_;
    size_t lateFirst_ = 0;
    double lateFrom_ = 0;
    void MarkState();
    bool lapsAtTheirMoments_ = false;
    std::optional<int64_t> lastMoment_;  // the counter reading the last command acted at
    struct Held {
        enum class Kind { StartStop, Lap, Reset } kind;
        bool flag;  // the lap's fromStop, the reset's withDialog
        bool offerPreset;
        std::optional<int64_t> moment;
    };
    bool holding_ = false;
    std::vector<Held> held_;
    Forward forward_;
    // Hands the command on when forwarding; true when it was.
    bool Forwarding(Forwarded command, std::optional<int64_t> moment);
    double resumedFrom_ = 0;
    int modals_ = 0;  // modal windows open, by their scopes
};

}  // namespace temparix
