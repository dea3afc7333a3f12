/*
 * Builds the parts of one stopwatch session and passes calls between them: the engine, the
 * commands, the journal, the inputs, the outputs and the view. Calls from the clock and the
 * commands arrive here and go on to the view or a device, and changes that matter outside are also
 * passed to the live view and the journal. LoadSettings has to come before Start, which acts on
 * the settings it read, and Finish shuts the session down. Work that must not run inside its
 * caller goes through PostWork and runs later in the order it was posted. Many methods use view_
 * directly, so a view must be attached before they are called.
 */
#include "session/clocksession.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QTimer>

#include "inputs/adapterinput.h"
#include "inputs/displayplatform.h"
#include "inputs/hotkeys.h"
#include "inputs/noiseinput.h"
#include "inputs/serialinput.h"
#include "journal/journalfile.h"
#include "log/eventlog.h"
#include "outputs/clipboard.h"
#include "outputs/sound.h"
#include "outputs/spreadsheet.h"
#include "outputs/systemactions.h"
#include "outputs/updatecheck.h"
#include "session/boxdeferral.h"
#include "session/clockview.h"
#include "session/hotkeynotes.h"
#include "session/language.h"
#include "session/livepublisher.h"
#include "session/qttimerservice.h"
#include "session/sessionjournal.h"
#include "settings/settingsstore.h"

namespace temparix {

// The other constructor builds all the parts first and the view is attached afterwards, so nothing
// built there may use view_ during construction.
ClockSession::ClockSession(const StartOptions& start, const QString& programDir,
                           const QString& settingsPath, ClockView& view)
    : ClockSession(start, programDir, settingsPath) {
    AttachView(view);
}

// The order of construction follows what each part is handed: the engine takes the timers and the
// log, the commands take the engine, and the journal takes both. A counter given in the start
// options replaces the system's.
ClockSession::ClockSession(const StartOptions& start, const QString& programDir,
                           const QString& settingsPath)
    : counter_(start.counter ? *start.counter : systemCounter_), programDir_(programDir) {
    log_ = std::make_unique<EventLog>(programDir.toStdString());
    store_ = std::make_unique<SettingsStore>(settingsPath.toStdString(),
                                             [this](const std::string& text) { StoreSaid(text); });
    store_->RemoveLeftovers();
    // The players' outputs go with the event loop's last deferred deletions,
    // not after it, when the sound library is being torn down.
    connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, this, [this] {
        // The check covers a quit while there is no sound output.
        if (sound_) sound_->StopAll();
    });
    log_->setEnabled(start.logging);
    profileSuffix_ = start.profileSuffix;
    journalWanted_ = start.journal;
    restoreUnasked_ = start.restore;
    journalFolder_ = start.journalFolder;
    // journalFolder_ must be set by now, as the note for settings that could not be saved lies in
    // the same folder, or in the default one when none was given.
    unsavedNote_ = LaterNote((journalFolder_.empty() ? DefaultJournalFolder() : journalFolder_) +
                             "/unsaved-settings.txt");
    timers_ = std::make_unique<QtTimerService>([this](TimerId id) { OnTimer(id); }, this);
    engine_ = std::make_unique<ClockEngine>(settings_, counter_, *timers_, *log_, *this);
    commands_ = std::make_unique<Commands>(settings_, *engine_, *timers_, *log_, laps_, *this);
    publisher_ = std::make_unique<LivePublisher>(live_, *engine_, settings_, *timers_, laps_,
                                                 counter_, profileSuffix_);
    // The hooks look up view_ when they are called, not here, so the journal can be made before a
    // view is attached.
    journal_ = std::make_unique<SessionJournal>(
        SessionJournal::Parts{*engine_, settings_, laps_, counter_, profileSuffix_, *commands_,
                              *log_},
        SessionJournal::Hooks{
            .showInfo = [this](const std::string& text) { view_->ShowInfo(text); },
            .post = [this](std::function<void()> work) { PostWork(std::move(work)); },
            .askToRestore = [this](const QString& text) { return view_->AskToRestore(text); },
            .restore = [this](const JournalState& state) { RestoreJournal(state); }},
        journalFolder_);
    CreateInputsAndOutputs();
}

ClockSession::~ClockSession() = default;

void ClockSession::OnTimer(TimerId id) {
    // Whatever fails in the tick is said once the tick has returned, so the
    // clock and the later targets run on while the box is open.
    BoxDeferral boxesLater;
    // The engine goes first, so that the live view and the journal judge the state as this tick
    // left it.
    engine_->OnTimer(id);
    NoteLiveChange();
    journal_->IfMoved();
}

namespace {
// The screen the stored geometry is checked against.
ScreenSize PrimaryScreenSize() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    // With no screen to measure, the geometry is checked against 1024 by 768.
    if (!screen) return {1024, 768};
    return {screen->geometry().width(), screen->geometry().height()};
}
}  // namespace

void ClockSession::LoadSettings() {
    log_->LogEvent("Form1 created.");
    settings_ = Settings{};
    // "-log" holds until the stored switch, if there is one, replaces it.
    settings_.eventLogging = log_->enabled();
    engine_->SetCountUp(true);
    TakeStoredProfile();
    // Set after the profile is read, because hourDigits comes from it.
    engine_->SetWrapLimit(settings_.hourDigits);
}

// Used at the start and at a change of profile. It reads the profile named by profileSuffix_ into
// settings_, so the suffix must be right before the call. The log switch then follows the loaded
// settings, and the view learns whether face colours were among them.
void ClockSession::TakeStoredProfile() {
    const LoadResult loaded =
        store_->LoadSettings(ProfileKeyPath(profileSuffix_), settings_, PrimaryScreenSize());
    log_->setEnabled(settings_.eventLogging);
    view_->TakeProfile(loaded.faceColoursRead);
}

// Gets the loaded settings going. What may open a box or depends on a restored session is posted,
// not run here: first the journal, then the note about unsaved settings, then the autostart or the
// serial port. Moving these calls changes the order in which they run.
void ClockSession::Start() {
    // First of the posted steps: a session brought back comes before an autostart.
    if (journalWanted_) PostWork([this] { OpenJournal(); });
    SayUnsavedAtTheLastEnd();
    // Said once, when the log is on by the command line or by the settings,
    // and beside the settings concerned; never as a box.
    if (!CurrentAbilities().placesWindows)
        log_->LogEvent(
            "Wayland: the desktop places the windows and decides which stays on top; "
            "no keys can be sent to other programs.");
    if (settings_.digitFont.empty()) settings_.digitFont = "Digital Readout Upright";
    hotkeys_->RegisterAll(settings_);
    timers_->setEnabled(TimerId::Tick, true);
    // No ticks are wanted while the clock stands; ButtonsChanged sets this again from the running
    // state.
    timers_->setTickWanted(false);
    if (settings_.autostart) {
        // The start time is set at once but the start itself is posted, so that a session restored
        // before it can set restored_ and make Autostart do nothing.
        engine_->SetSeconds(
            ClockEngine::SettingSeconds(settings_.autostartHours, settings_.autostartMinutes,
                                        settings_.autostartSeconds, settings_.autostartHundredths));
        PostWork([this] { Autostart(); });
    } else {
        engine_->SetSeconds(0);
        // The wanted port is copied now, so a later change of the setting does not alter this
        // request.
        PostWork([this, wanted = settings_.serialInput] { serial_->PortRequest(wanted); });
    }
    sound_->LoadSpeechTable(programDir_.toStdString() + "/speaker");
    // With a journal, the adapter starts once the journal has begun (OpenJournal):
    // a command its callback was answered for is always in the journal.
    if (!journalWanted_) adapter_->LoadAdapter(settings_.adapterPath, profileSuffix_);
    log_->LogEvent("StopWatch started.");
    StartStation();
}

void ClockSession::Finish(const std::string& language) {
    // The destroy sequence: adapter, serial port, language, hotkeys.
    log_->LogEvent("Form1 destroyed.");
    // The adapter and the serial port are stopped before the journal is closed, so that these
    // inputs are quiet by then.
    adapter_->StopAdapter();
    serial_->ClosePort();
    log_->LogEvent("StopWatch Exit.");
    journal_->Close();
    serial_->PortRequest(0);
    sound_->StopMediaPlayer();
    // A discarded session leaves the stored language as it was, just as SaveForSessionEnd then
    // leaves the settings.
    if (!discarded_) store_->SaveLanguage(language);
    hotkeys_->ReleaseAll(settings_);
}

// The queued connection defers the work to the event loop even when the caller is on the same
// thread. With this object as the context, work still waiting is dropped when the session is
// destroyed, so a lambda may capture this. Locals must be captured by value, as the caller has
// returned by then.
void ClockSession::PostWork(std::function<void()> work) {
    QMetaObject::invokeMethod(this, std::move(work), Qt::QueuedConnection);
}

void ClockSession::Autostart() {
    if (restored_) return;  // the session brought back holds
    log_->LogEvent("AutoStart.");
    // The value 1 counts up and any other counts down. The direction has to be set before the
    // clock starts.
    engine_->SetCountUp(settings_.autostartDirection == 1);
    commands_->StartStop();
}

// Acts only when the state really changes: a second report of the same state finds
// taskbarShowsTime already set and does nothing. On minimising, the time is rendered anew before
// it goes into the title; on restoring, the usual caption returns.
void ClockSession::ViewMinimised(bool minimised) {
    ClockState& s = engine_->state();
    if (minimised && !s.taskbarShowsTime) {
        s.taskbarShowsTime = true;
        engine_->RenderTime(s.currentSeconds);
        engine_->ShowTimeInMinimisedTitle();
    } else if (!minimised && s.taskbarShowsTime) {
        s.taskbarShowsTime = false;
        view_->UpdateCaption();
    }
}

void ClockSession::ShowActionMessageNow() {
    log_->LogEvent("ShowActionMessage()");
    view_->ShowInfo(commands_->ActionMessageText());
}

bool ClockSession::SaveSettingsNow() {
    // The normal geometry is stored, so a minimised or maximised window does not overwrite the
    // size it returns to.
    const ViewGeometry normal = view_->NormalGeometry();
    settings_.windowHeight = normal.height;
    settings_.windowWidth = normal.width;
    // A Wayland client never learns where its window is: the stored place stays.
    if (CurrentAbilities().placesWindows) {
        settings_.windowTop = normal.top;
        settings_.windowLeft = normal.left;
    }
    return store_->SaveSettings(ProfileKeyPath(profileSuffix_), settings_);
}

void ClockSession::SaveForSessionEnd() {
    // A logout never waits for a person: what fails now is logged and said
    // at the next start.
    sessionEnding_ = true;
    // The flag above must be set before this call: a failure is reported through StoreSaid while
    // the save is running, and the flag decides between a box and the note.
    if (!discarded_) SaveSettingsNow();
}

// Receives the store's messages. Normally they are shown at once; during the end of the desktop
// session they go to the log and into unsavedNote_, which the next start shows through
// SayUnsavedAtTheLastEnd.
void ClockSession::StoreSaid(const std::string& text) {
    if (!sessionEnding_) {
        ShowMessageText(text);
        return;
    }
    // The text is passed as an argument and not as the format, so a percent sign in a path does no
    // harm.
    log_->LogEvent("%s", text.c_str());
    unsavedNote_.Add(text);
}

void ClockSession::SayUnsavedAtTheLastEnd() {
    const std::optional<std::string> said = unsavedNote_.Take();
    if (!said) return;
    QString text = QString::fromStdString(*said).trimmed();
    // A note of nothing but white space opens no box.
    if (text.isEmpty()) return;
    PostWork([this, text] {
        view_->ShowInfo(tr("Beim letzten Beenden (Abmelden oder Herunterfahren) konnten die "
                           "Einstellungen nicht gespeichert werden:\n%1")
                            .arg(text)
                            .toStdString());
    });
}

void ClockSession::ClosePort() {
    serial_->ClosePort();
}

// Pairs with SettingsDialogClosed. settingsModal_ exists from here until that call resets it, and
// the serial port stays closed until the request posted there.
void ClockSession::SettingsDialogOpening() {
    settingsModal_.emplace(*commands_);
    serial_->ClosePort();
    ResetNoiseCounters();
}

void ClockSession::TryNoiseThreshold(int threshold) {
    noise_->TryThreshold(threshold);
}

void ClockSession::SettingsDialogClosed() {
    // Applied or not, the threshold is the settings' again.
    noise_->TryThreshold(std::nullopt);
    emit LiveSettingsChanged();
    // The modal state ends before the latches are cleared and the lockouts released, so these act
    // on a session that is no longer in the dialog.
    settingsModal_.reset();
    ResetInputLatches();
    commands_->ReleaseLockoutsAfterSettings();
    // The port is asked for again with the setting as the dialog left it, once the closing has
    // returned to the event loop.
    PostWork([this, wanted = settings_.serialInput] { serial_->PortRequest(wanted); });
    // Compared last, when what the dialog applied is already in settings_.
    journal_->SettingsIfChanged();
    journal_->IfMoved();
}

// --- the clock and the commands ---------------------------------------------

void ClockSession::SetClockText(const char* text) {
    view_->SetClockText(text);
    // A standing clock's new text (reset, preset) goes out now; a running
    // one's is judged once by the tick that drew it.
    if (!engine_->state().running) NoteLiveChange();
}

void ClockSession::FitClockFont() {
    view_->FitClockFont();
    NoteLiveChange();
}

void ClockSession::SetDigitColour(int32_t colour) {
    view_->SetDigitColour(colour);
}

void ClockSession::RepaintClockNow() {
    view_->RepaintClockNow();
}

void ClockSession::SetApplicationTitle(const char* text) {
    view_->SetApplicationTitle(text);
}

void ClockSession::EnableStartStopButton() {
    commands_->SetStartStopEnabled(true);
}

void ClockSession::EnableLapButton() {
    commands_->SetLapEnabled(true);
}

void ClockSession::StartStop() {
    commands_->StartStop();
}

void ClockSession::RunTargetActions() {
    commands_->RunTargetActions();
}

void ClockSession::DirectionChanged(bool up) {
    view_->DirectionChanged(up);
    NoteLiveChange();
    journal_->Record(JournalKind::Direction);
}

bool ClockSession::WindowsCreated() const {
    return view_->WindowsCreated();
}

void ClockSession::SpeakDue(double seconds) {
    sound_->SpeakDue(seconds);
}

// Keeps the timer in step with the clock: ticks are wanted exactly when the state says running.
// Code that changes the running state directly, as RestoreJournal does, must call this afterwards.
void ClockSession::ButtonsChanged() {
    view_->ButtonsChanged();
    timers_->setTickWanted(engine_->state().running);
    // Start and stop come here, also those that leave the digits as they are.
    NoteLiveChange();
}

void ClockSession::FocusStartStopButton() {
    view_->FocusStartStopButton();
}

void ClockSession::CloseMainWindow() {
    view_->CloseMainWindow();
}

void ClockSession::ShowHelp() {
    view_->ShowHelp();
}

void ClockSession::ToggleTransparency() {
    // The setting is flipped before the view is told, because the call itself carries no value.
    settings_.transparent = !settings_.transparent;
    view_->TransparencyToggled();
}

bool ClockSession::LapWindowVisible() const {
    return view_->LapWindowVisible();
}

void ClockSession::ShowLapWindow() {
    view_->ShowLapWindow();
}

void ClockSession::LapListChanged() {
    view_->LapListChanged();
    NoteLiveChange();
}

bool ClockSession::ShowPresetDialog(PresetTime& time) {
    return view_->ShowPresetDialog(time);
}

void ClockSession::BringClockIntoView(bool transparent) {
    view_->BringClockIntoView(transparent);
}

void ClockSession::BringToForeground() {
    view_->BringToForeground();
}

bool ClockSession::StaysOnTop() const {
    return view_->StaysOnTop();
}

void ClockSession::SetStayOnTop(bool on) {
    view_->SetStayOnTop(on);
}

void ClockSession::DockCompanions() {
    view_->DockCompanions();
}

std::string ClockSession::Translate(const std::string& key) {
    return Language::Text(key.c_str()).toStdString();
}

void ClockSession::ShowMessageText(const std::string& text) {
    view_->ShowInfo(text);
}

void ClockSession::PlayActionSound(const std::string& file) {
    sound_->PlaySound(file);
}

// The box is posted, so the actions that asked for it finish before it opens.
void ClockSession::ShowActionMessage() {
    PostWork([this] { ShowActionMessageNow(); });
}

void ClockSession::ClockStarted() {
    spreadsheet_->NewRun();
}

void ClockSession::PulseSerialLines(int when) {
    // Posted like the message, so the caller does not wait for the serial lines.
    PostWork([this, when] { serial_->PulseSerialLines(when); });
}
void ClockSession::SendKeyCode(int32_t key, int32_t modifiers) {
    hotkeys_->SendKeyCode(key, modifiers);
}

void ClockSession::CopyTimeToClipboard() {
    // Both the digits as shown and the exact seconds are handed over, along with the setting that
    // names the form.
    clipboard_->CopyTime(settings_.clipboardSheetForm, view_->ShownDigits(),
                         engine_->state().currentSeconds);
}

void ClockSession::EnterInSpreadsheet(double seconds, bool stopEntry) {
    // The second argument is the reverse of stopEntry: a stop passes false and any other entry
    // true. The cursor rule is built from the settings at each entry, so a change applies from the
    // next one.
    spreadsheet_->EnterTime(seconds, !stopEntry, engine_->state().running,
                            CursorRule{settings_.sheetStopMove, settings_.sheetLapMove,
                                       settings_.sheetNewLineAfterStop});
}

void ClockSession::RunProgram(const std::string& target) {
    system_->RunProgram(target);
}

void ClockSession::PowerOff() {
    system_->PowerOff();
}

// Clears what the serial and noise inputs remember of earlier signals, so that an old one does not
// count towards the next start.
void ClockSession::ResetInputLatches() {
    serial_->ClearLatch();
    noise_->rules().ResetStartCount();
}

void ClockSession::ReloadAdapter(bool chosen) {
    adapter_->LoadAdapter(settings_.adapterPath, profileSuffix_, chosen);
}

int ClockSession::PositionQuery(int which) const {
    return view_->PositionQuery(which);
}

void ClockSession::RestoreFromOutside() {
    view_->RestoreFromOutside();
}

// --- what the settings dialog asks ------------------------------------------

void ClockSession::SetWrapLimit(int hourDigits) {
    engine_->SetWrapLimit(hourDigits);
}

void ClockSession::ZeroTime() {
    engine_->SetSeconds(0);
}

void ClockSession::RenderTime() {
    engine_->RenderTime(engine_->state().currentSeconds);
}

void ClockSession::SetFaceColours(int32_t digits, int32_t background) {
    view_->SetFaceColours(digits, background);
}

void ClockSession::ApplySkin(int skin) {
    view_->ApplySkin(skin);
}

int ClockSession::CurrentSkin() const {
    return view_->CurrentSkin();
}

void ClockSession::PostDesktopCover(int on) {
    view_->PostDesktopCover(on);
}

void ClockSession::UpdateReleaseButton() {
    commands_->UpdateReleaseButton(view_->FrameWidth());
}

void ClockSession::ResetClockWithDialog() {
    commands_->ResetClock(true, std::nullopt, /*offerPreset=*/true);
}

bool ClockSession::MainWindowVisible() const {
    return view_->MainWindowVisible();
}

void ClockSession::SetEventLogging(bool on) {
    log_->setEnabled(on);
}

QString ClockSession::LogFilePath() const {
    return QString::fromStdString(log_->WrittenPath());
}

QString ClockSession::ProgramPath() const {
    return QCoreApplication::applicationFilePath();
}

void ClockSession::ShowMessage(const QString& text) {
    view_->ShowInfo(text.toStdString());
}

// Switches to the profile that profileSuffix_ already names; the caller sets the suffix first. The
// journal records the switch before it compares the settings, so the changed values follow the
// profile they belong to.
void ClockSession::LoadProfile() {
    TakeStoredProfile();
    if (settings_.digitFont.empty()) settings_.digitFont = "Digital Readout Upright";
    emit LiveSettingsChanged();
    NoteLiveChange();  // the profile's colours and font reach the live view
    journal_->Record(JournalKind::Profile);
    journal_->SettingsIfChanged();
}

void ClockSession::UpdateCaption() {
    view_->UpdateCaption();
}

void ClockSession::NoiseSwitched() {
    view_->NoiseSwitched();
    ResetNoiseCounters();
}

void ClockSession::StopMediaPlayer() {
    sound_->StopMediaPlayer();
}

void ClockSession::PlaySound(const QString& file) {
    sound_->PlaySound(file.toStdString());
}

void ClockSession::StopSound() {
    sound_->StopSound();
}

QStringList ClockSession::RecordingInputs() {
    QStringList names;
    for (const std::string& n : noise_->Inputs()) names << QString::fromStdString(n);
    return names;
}

int ClockSession::DefaultRecordingInput() {
    return noise_->SelectedInput();
}

void ClockSession::StartRecording(int index) {
    recording_ = true;
    noise_->StartRecording(index);
}

void ClockSession::StopRecording() {
    recording_ = false;
    noise_->StopRecording();
}

void ClockSession::SetRecordingInput(int index, int volume) {
    noise_->SetInput(index, volume);
}

void ClockSession::ResetNoiseCounters() {
    noise_->rules().ResetCounters();
}

void ClockSession::SetHotkey(HotkeyFunction function, int32_t key, int32_t modifiers) {
    hotkeys_->Set(function, key, modifiers);
}

QString ClockSession::HotkeysNote() const {
    return HotkeyNotes(*hotkeys_).PageNote();
}

QString ClockSession::HotkeyAssigned(HotkeyFunction function) const {
    return HotkeyNotes(*hotkeys_).Assigned(function);
}

QString ClockSession::KeyCodeUnavailable() const {
    return HotkeyNotes::KeyCodeUnavailable();
}

QString ClockSession::StayOnTopUnavailable() const {
    return HotkeyNotes::StayOnTopUnavailable();
}

QString ClockSession::PlatformLine() const {
    return HotkeyNotes(*hotkeys_).PlatformLine();
}

std::string ClockSession::StoredLanguage() const {
    return store_->LoadLanguage();
}

int ClockSession::StoredSkin() const {
    // Reads the skin from the store, which may differ from the one the view shows now.
    return store_->Peek(ProfileKeyPath(profileSuffix_)).skin;
}

JournalFile* ClockSession::journal() {
    return journal_->file();
}

JournalState ClockSession::JournalNow() const {
    return journal_->Now();
}

// Runs as posted work when a journal is wanted. An open journal file makes a second call do
// nothing. Begin may bring back an earlier session, so forwarded work resumes and the adapter
// loads only afterwards, when the clock is in its final state.
void ClockSession::OpenJournal() {
    if (journal_->file()) return;
    journal_->Begin(restoreUnasked_);
    journalOpened_ = true;
    ResumeForwarded();
    adapter_->LoadAdapter(settings_.adapterPath, profileSuffix_);
}

// On a reset the bound for station moments is raised to the moment of the last command. Without
// one the counter is read now, and if that fails too, INT64_MIN is used, the lowest value there
// is, which excludes nothing.
void ClockSession::ClockChanged(Change change) {
    journal_->ClockChanged(change);
    // A station's moment before this belongs to the session just ended; a
    // standing clock's reset keeps the last moment it read (a lenient bound).
    if (change == Change::Reset)
        RaiseResetMoment(commands_->lastMoment().value_or(counter_.read().value_or(INT64_MIN)));
}

// Puts back a session from the journal in a fixed order: profile, settings, laps, clock, then the
// commands still pending. The journal is quiet throughout, because these steps pass through
// methods that otherwise record changes. restored_ makes a posted Autostart give way.
void ClockSession::RestoreJournal(const JournalState& state) {
    journal_->SetQuiet(true);
    restored_ = true;
    if (state.profile != profileSuffix_) {
        profileSuffix_ = state.profile;
        LoadProfile();
        view_->UpdateCaption();  // "Profil <1>" as after any switch
    }
    // The journal's settings go over those of the profile, so this must follow LoadProfile, which
    // would otherwise overwrite them.
    ApplyJournalSettings(state.settings, settings_);
    // Set again here, since the profile and the journal may both have changed hourDigits.
    engine_->SetWrapLimit(settings_.hourDigits);
    engine_->SetCountUp(state.clock.countUp);

    std::vector<LapList::Line> lines;
    for (const JournalLap& lap : state.laps)
        lines.push_back({lap.number, lap.display, lap.lap, lap.seconds, lap.split});
    // The counter is restored apart from the lines, so numbering goes on from the journal's count
    // and not from the number of lines kept.
    laps_.Restore(std::move(lines), state.lapCounter);
    publisher_->LapsReplaced();
    view_->LapListChanged();
    // The lap window is opened only when there are laps to show, and is docked before it appears.
    if (!state.laps.empty() && !view_->LapWindowVisible()) {
        view_->DockCompanions();
        view_->ShowLapWindow();
    }

    // A moment of the journal as a reading of this boot's counter: the same
    // reading after a restart of the program, else the wall clock's distance back.
    const bool sameBoot = !state.bootId.empty() && state.bootId == CurrentBootId() &&
                          state.frequency == counter_.frequency();
    // Within the same boot the stored reading is used as it is. Otherwise the distance in wall
    // time is turned into counts: 5 seconds back at a frequency of 10,000,000 is 50,000,000 counts
    // before the present reading. Without a present reading there is no result.
    auto reading = [&](const JournalClock& at) -> std::optional<int64_t> {
        if (sameBoot) return at.counter;
        const std::optional<int64_t> now = counter_.read();
        if (!now) return std::nullopt;
        int64_t back = WallNanoseconds() - at.wall;
        // A wall clock set back since then would put the moment in the future; it is taken as now
        // instead.
        if (back < 0) back = 0;
        return *now - static_cast<int64_t>(static_cast<double>(back) *
                                           static_cast<double>(counter_.frequency()) / 1e9);
    };

    ClockState& s = engine_->state();
    const std::optional<int64_t> base = reading(state.clock);
    // A clock that was running comes back standing at its stored value when no base reading can be
    // had.
    const bool resumed = state.clock.running && base;
    if (resumed) {
        // The stored value belongs to the moment base, so the two must be passed together.
        commands_->Resume(state.clock.value, state.clock.lapStart, *base);
    } else {
        timers_->setEnabled(TimerId::MinimisedTitle, false);
        s.running = false;
        engine_->SetSeconds(state.clock.value);
        s.lapStart = state.clock.lapStart;
        engine_->RenderTime(s.currentSeconds);
        // Called once running is false, so that it switches the ticks off and refreshes the
        // buttons.
        ButtonsChanged();
    }
    // What an input had been answered for and the clock had not run, in
    // order and as of its own moment.
    for (const JournalState::Pending& p : state.pending)
        AdapterInput::RunCommand(*commands_, p.command.command, reading(p.moment));
    // Only after the pending commands, which have to act on the resumed clock as of their own
    // moments, earlier than now.
    if (resumed) commands_->FinishResume();

    // Lifted only when the whole state is in place, so no half-restored state is recorded.
    journal_->SetQuiet(false);
    // The journal begins with the session as it now stands (OpenJournal).
    NoteLiveChange();
}

}  // namespace temparix
