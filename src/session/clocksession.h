#pragma once

#include <QObject>
#include <QString>
#include <atomic>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_set>

#include "clock/commands.h"
#include "clock/counter.h"
#include "clock/engine.h"
#include "clock/laplist.h"
#include "inputs/adapterqueue.h"
#include "inputs/automationhost.h"
#include "journal/journal.h"
#include "session/laternote.h"
#include "session/livecommand.h"
#include "session/livefeed.h"
#include "session/settingshost.h"
#include "settings/settings.h"

class QTimer;

namespace temparix {

class AdapterInput;
struct AdapterCommand;
class Clipboard;
class ClockView;
class EventLog;
class Hotkeys;
class JournalFile;
class LivePublisher;
class StationClient;
// Ends a station's link (defined where the link is built).
struct StationEnd {
    void operator()(StationClient* station) const;
};
class SessionJournal;
class NoiseInput;
class QtTimerService;
class SerialInput;
class SettingsStore;
class Sound;
class Spreadsheet;
class SystemActions;
class UpdateCheck;

// The version the caption, the about box and the update check show.
inline constexpr const char* kVersionText = "V 8.15.4";
// Where the update check asks unless the "UpdateServer" value names another server.
inline constexpr const char* kUpdateServer = "https://temparix.example.org";

// One running clock and everything that works it: the settings and their
// store, the event log, the engine, the command path, every input (keys,
// hotkeys, serial lines, adapters, noise, automation) and every output
// (sound, speech, program and shutdown actions, clipboard, spreadsheet,
// update check). It knows its view only through ClockView, so it runs with
// no widget at all; what a person does reaches it as calls of the view.
class ClockSession final : public QObject,
                           public EngineHost,
                           public CommandHost,
                           public AutomationHost,
                           public SettingsHost {
    Q_OBJECT
  public:
    // What the start asks: the event log from the first line, and the
    // profile (its number as text; empty for the standard profile).
    struct StartOptions {
        bool logging = false;
        std::string profileSuffix;
        // The clock's counter; the system's monotonic one when none is given.
        Counter* counter = nullptr;
        // A journal of the clock is kept (in `journalFolder`, or the
        // user's state folder), and a session that ended uncleanly is
        // offered back, or brought back unasked with `restore`.
        bool journal = false;
        bool restore = false;
        std::string journalFolder;
    };

    // The session comes first and outlives its view: the view, once made,
    // attaches itself before the settings are loaded.
    ClockSession(const StartOptions& start, const QString& programDir, const QString& settingsPath);
    // A session with its view from the start (a view that needs no session to be made).
    ClockSession(const StartOptions& start, const QString& programDir, const QString& settingsPath,
                 ClockView& view);
    ~ClockSession() override;

    void AttachView(ClockView& view) { view_ = &view; }
    // The view is going: nothing is shown from here on, and nothing runs that would.
    void DetachView() { view_ = nullptr; }

    // Start-up, in the program's order: the stored settings (then the view
    // takes its geometry, colours and language), then the inputs started
    // and the first deferred steps posted.
    void LoadSettings();
    void Start();
    // The end: inputs stopped, language kept unless the session is discarded.
    void Finish(const std::string& language);

    // What the view's own controls change, written here only: the skin the
    // menu picked, the noise control's buttons, a notice the user hid.
    void SetSkin(int skin) { settings_.skin = skin; }
    void SetNoiseControl(bool on) { settings_.noiseControl = on; }
    void HideNotice(int bit) { settings_.noticesHidden |= bit; }

    // "A modal window is open", for as long as the view holds the scope.
    [[nodiscard]] Commands::ModalScope ModalWindowOpen() {
        return Commands::ModalScope(*commands_);
    }

    // What a view's controls do (the view's one door to the commands).
    ViewControls& controls() { return *commands_; }
    // The clock as a view reads it.
    const ClockState& clockState() const { return engine_->state(); }
    // How a station stands, for its window ("Station: verbunden, ± 0,3 ms");
    // empty when the program is no station.
    QString stationStatus() const;
    // The digits drawn again from the clock's value (a view just shown).
    void RenderNow() { engine_->RenderTime(engine_->state().currentSeconds); }
    // A line in the event log, from a view.
    void Log(const std::string& line) { log_->LogEvent("%s", line.c_str()); }
    std::string StoredLanguage() const;
    // The skin the profile's settings will bring, read before they are loaded.
    int StoredSkin() const;

    ClockEngine& engine() { return *engine_; }
    Commands& commands() { return *commands_; }
    Settings& settings() override { return settings_; }
    EventLog& log() { return *log_; }
    SettingsStore& store() { return *store_; }
    QtTimerService& timers() { return *timers_; }
    Hotkeys& hotkeys() { return *hotkeys_; }
    NoiseInput& noise() { return *noise_; }
    Counter& counter() { return counter_; }
    const LapList& laps() const { return laps_; }
    const QString& programDir() const { return programDir_; }
    const std::string& profileSuffix() const override { return profileSuffix_; }

    // A timer of the clock fired (the tick among them): what its event does.
    void OnTimer(TimerId id);

    // Work for the event loop, in the order it is posted; from any thread.
    void PostWork(std::function<void()> work);

    // The clock's state for views in other threads (the live view).
    LiveFeed& live() { return live_; }
    // Publishes the state when a view would show something new; cheap when
    // nothing changed, so the tick calls it.
    void NoteLiveChange();
    // A command from the live view ("start", "stop", "startstop", "lap" or
    // "reset"), on the same path as the keyboard's and the automation's, with
    // their lock-outs. As the network answers it: `Offer`, on
    // the live view's thread, reads its moment and puts it in the journal
    // before the client is answered; `LiveCommand` then runs it as of that
    // moment on the clock's thread. Offer: nothing for an unknown word.
    // A repeat of an id taken before gives nothing (it is not run again).
    struct LiveOffer {
        AdapterCommand command;  // code 0 for what the journal has no command for
        LiveCommandRequest request;
    };
    LiveVerdict OfferLiveCommand(const LiveCommandRequest& request, LiveOffer& offer);
    void LiveCommand(const LiveOffer& offer);
    // The live view's tokens, made when it was switched on without them,
    // into the profile's key at once.
    void SaveLiveTokens();
    void SetLiveStatus(const QString& status) { liveStatus_ = status; }
    void LiveViewChanged() override { emit LiveSettingsChanged(); }
    QString LiveViewStatus() const override { return liveStatus_; }
    QStringList LiveStations() const override { return liveStations_; }
    void SetLiveStations(QStringList stations) { liveStations_ = std::move(stations); }
    void StationChanged() override;
    QString StationStatus() const override { return stationStatus(); }

  signals:
    // The live view's settings may have changed: at the start, after the
    // settings dialog, after a profile switch.
    void LiveSettingsChanged();

  public:
    // --- the journal ---
    // Takes the journal of the start's profile; after an unclean end, offers
    // the session it kept (or brings it back, with "-restore"); then starts
    // the adapter. Posted by Start, so an instance that ends before its event
    // loop touches nothing.
    void OpenJournal();
    // The session as the journal would describe it now.
    JournalState JournalNow() const;
    JournalFile* journal();
    void ClockChanged(Change change) override;

    // The automation object, when this session serves one.
    void SetAutomation(const AutomationClients* server) { automation_ = server; }
    const AutomationClients* automation() const { return automation_; }
    bool SaveSettingsNow();
    // The desktop session ends: save whatever the noise control says.
    void SaveForSessionEnd();
    void ClosePort();
    // The session ends without its view ever shown: nothing is saved.
    void Discard() { discarded_ = true; }
    bool discarded() const { return discarded_; }
    // Around the settings dialog: inputs quiet while it is open, lock-outs
    // and the port as the settings say afterwards.
    void SettingsDialogOpening();
    void SettingsDialogClosed();
    // "Neue Version suchen", and the server it asks.
    void CheckForUpdate();
    std::string UpdateServer();
    void Autostart();
    void ShowActionMessageNow();
    // The view was minimised or brought back: a minimised clock runs in the
    // task bar's caption.
    void ViewMinimised(bool minimised);

    // EngineHost
    void SetClockText(const char* text) override;
    void FitClockFont() override;
    void SetDigitColour(int32_t colour) override;
    void RepaintClockNow() override;
    void SetApplicationTitle(const char* text) override;
    void EnableStartStopButton() override;
    void EnableLapButton() override;
    void StartStop() override;
    void RunTargetActions() override;
    void DirectionChanged(bool up) override;
    bool WindowsCreated() const override;
    void SpeakDue(double seconds) override;

    // CommandHost
    void ButtonsChanged() override;
    void FocusStartStopButton() override;
    void CloseMainWindow() override;
    void ShowHelp() override;
    void ToggleTransparency() override;
    double NowEpoch() const override { return WallClockEpoch(); }
    bool LapWindowVisible() const override;
    void ShowLapWindow() override;
    void LapListChanged() override;
    bool ShowPresetDialog(PresetTime& time) override;
    void BringClockIntoView(bool transparent) override;
    void BringToForeground() override;
    bool StaysOnTop() const override;
    void SetStayOnTop(bool on) override;
    void DockCompanions() override;
    std::string Translate(const std::string& key) override;
    void ShowMessageText(const std::string& text) override;
    void PlayActionSound(const std::string& file) override;
    void ShowActionMessage() override;         // queued
    void PulseSerialLines(int when) override;  // queued
    void ClockStarted() override;
    void SendKeyCode(int32_t key, int32_t modifiers) override;
    void CopyTimeToClipboard() override;
    void EnterInSpreadsheet(double seconds, bool stopEntry) override;
    void RunProgram(const std::string& target) override;
    void PowerOff() override;
    void ResetInputLatches() override;
    void ReloadAdapter(bool chosen) override;
    void TryNoiseThreshold(int threshold) override;

    // AutomationHost
    int PositionQuery(int which) const override;
    void RestoreFromOutside() override;

    // SettingsHost
    void SetWrapLimit(int hourDigits) override;
    void ZeroTime() override;
    void RenderTime() override;
    void SetFaceColours(int32_t digits, int32_t background) override;
    void ApplySkin(int skin) override;
    int CurrentSkin() const override;
    void PostDesktopCover(int on) override;
    void UpdateReleaseButton() override;
    void ResetClockWithDialog() override;
    bool MainWindowVisible() const override;
    void SetEventLogging(bool on) override;
    QString LogFilePath() const override;
    QString ProgramPath() const override;
    void ShowMessage(const QString& text) override;
    bool SaveProfile() override { return SaveSettingsNow(); }
    void SetProfileSuffix(const std::string& suffix) override { profileSuffix_ = suffix; }
    void LoadProfile() override;
    void UpdateCaption() override;
    void NoiseSwitched() override;
    void StopMediaPlayer() override;
    void PlaySound(const QString& file) override;
    void StopSound() override;
    QStringList RecordingInputs() override;
    int DefaultRecordingInput() override;
    void StartRecording(int index) override;
    void StopRecording() override;
    bool Recording() const override { return recording_; }
    void SetRecordingInput(int index, int volume) override;
    void ResetNoiseCounters() override;
    void SetHotkey(HotkeyFunction function, int32_t key, int32_t modifiers) override;
    QString HotkeysNote() const override;
    QString HotkeyAssigned(HotkeyFunction function) const override;
    QString KeyCodeUnavailable() const override;
    QString StayOnTopUnavailable() const override;
    // "X11" or "Wayland" (or the platform's name), and whether system-wide
    // hotkeys work: for the about box.
    QString PlatformLine() const;

  private:
    void CreateInputsAndOutputs();
    // The current profile from the store: the log switch, and the view takes
    // its geometry and colours.
    void TakeStoredProfile();
    void CreateNoiseInput();
    // Brings back the session `state` describes: profile, settings, laps,
    // the clock (running on as of the journal's moment), and the commands
    // an input had accepted that the clock had not run yet; the journal then
    // begins with it.
    void RestoreJournal(const JournalState& state);
    // What the store says: a box, or at the session's end the log and a note
    // that the next start shows.
    void StoreSaid(const std::string& text);
    void SayUnsavedAtTheLastEnd();
    bool sessionEnding_ = false;
    LaterNote unsavedNote_;  // what a save at the session's end could not say

    std::optional<Commands::ModalScope> settingsModal_;  // while the settings dialog is open
    ClockView* view_ = nullptr;
    // Settings and clock, in the order they come to life.
    Settings settings_;
    std::unique_ptr<EventLog> log_;
    std::unique_ptr<SettingsStore> store_;
    MonotonicCounter systemCounter_;
    Counter& counter_;
    std::unique_ptr<QtTimerService> timers_;
    std::unique_ptr<ClockEngine> engine_;
    LapList laps_;
    std::unique_ptr<Commands> commands_;
    std::unique_ptr<Hotkeys> hotkeys_;
    std::unique_ptr<SerialInput> serial_;
    std::unique_ptr<AdapterInput> adapter_;
    std::unique_ptr<NoiseInput> noise_;
    std::unique_ptr<Sound> sound_;
    std::unique_ptr<SystemActions> system_;
    std::unique_ptr<Clipboard> clipboard_;
    std::unique_ptr<Spreadsheet> spreadsheet_;
    std::unique_ptr<UpdateCheck> update_;
    bool recording_ = false;

    QString programDir_;
    std::string profileSuffix_;
    bool discarded_ = false;
    const AutomationClients* automation_ = nullptr;
    LiveFeed live_;
    std::unique_ptr<LivePublisher> publisher_;
    // A station of another clock (StationOf): its link, and the face that
    // shows the clock's time while the engine here stands still.
    std::unique_ptr<StationClient, StationEnd> station_;
    QTimer* stationFace_ = nullptr;
    int64_t stationDownSince_ = 0;  // wall clock, ms; 0 while connected
    int stationTicks_ = 0;
    void StartStation();
    void StopStation();
    void ResumeForwarded();
    bool journalOpened_ = false;  // the journal has begun: what it forwarded can be resumed
    QStringList liveStations_;
    std::string stationName_;  // this run's, the start of its commands' ids
    void ShowStationTime();
    QString liveStatus_;

    bool journalWanted_ = false, restoreUnasked_ = false;
    std::string journalFolder_;
    std::unique_ptr<SessionJournal> journal_;
    // Live view commands are numbered apart from the adapter's; a repeated
    // id is taken once.
    std::atomic<uint64_t> liveSequence_{uint64_t{1} << 62};
    // The counter at the clock's last reset: a moment before it belongs to
    // a session that is gone (none before the first reset of this run).
    std::atomic<int64_t> resetMoment_{INT64_MIN};
    void RaiseResetMoment(int64_t moment);  // from any thread; never lowers it
    bool restored_ = false;
};

}  // namespace temparix
