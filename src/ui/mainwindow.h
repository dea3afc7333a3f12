#pragma once

#include <QEvent>
#include <QMainWindow>
#include <QUrl>
#include <functional>
#include <memory>
#include <string>

#include "clock/commands.h"
#include "clock/counter.h"
#include "clock/engine.h"
#include "clock/laplist.h"
#include "inputs/adapterinput.h"
#include "inputs/automation.h"
#include "inputs/hotkeys.h"
#include "inputs/noiseinput.h"
#include "inputs/serialinput.h"
#include "log/eventlog.h"
#include "outputs/clipboard.h"
#include "outputs/sound.h"
#include "outputs/spreadsheet.h"
#include "outputs/systemactions.h"
#include "outputs/updatecheck.h"
#include "settings/settingsstore.h"
#include "ui/clockface.h"
#include "ui/qttimerservice.h"
#include "ui/settings/settingshost.h"

class QAction;
class QActionGroup;
class QMenu;
class QPushButton;
class QRadioButton;
class QToolButton;

namespace temparix {

class AboutBox;
class DesktopCover;
class HotkeyDialog;
class SettingsDialog;
class LapWindow;
class NoticeDialog;
class Overlay;
class PresetDialog;

// The main window's own messages, queued on the event loop (WM_APP + n).
enum AppMessageNumber {
    kRestoreWindow = 3,
    kPlaySound = 5,
    kCaptionStep = 9,
    kPositionQuery = 11,
    kAutostart = 12,
    kPortRequest = 13,
    kTransparentMode = 14,
    kShowNotice = 15,
    kSpeak = 16,
    kStayOnTop = 17,
    kActionMessage = 18,
    kDesktopCover = 19,
    kAdapterCommand = 20,
    kSerialSignal = 21,
};

class AppMessageEvent final : public QEvent {
  public:
    static QEvent::Type Type();
    AppMessageEvent(int number, int wParam, QString text = {})
        : QEvent(Type()), number(number), wParam(wParam), text(std::move(text)) {}
    int number;
    int wParam;
    QString text;
};

// The version the caption, the about box and the update check show.
inline constexpr const char* kVersionText = "V 8.15.4";
// Where the update check asks unless the "UpdateServer" value names another server.
inline constexpr const char* kUpdateServer = "https://temparix.example.org";
// The product's discussion forum, opened by "Internet-Forum".
inline constexpr const char* kForumAddress = "https://temparix.example.org/forum/";

// The main window: the clock face, the command buttons, the menus, and the
// owner of the clock, the settings and every companion window. It turns
// toolkit events into the command path's calls and shows what the commands
// and the clock ask it to show. It is not the command path: what a button or
// key does is decided there.
class MainWindow final : public QMainWindow,
                         public EngineHost,
                         public CommandHost,
                         public AutomationHost,
                         public SettingsHost {
    Q_OBJECT
  public:
    // What the start asks of the window: the event log from the first line,
    // and the profile (its number as text; empty for the standard profile).
    struct StartOptions {
        bool logging = false;
        std::string profileSuffix;
        // The clock's counter; the system's monotonic one when none is given.
        Counter* counter = nullptr;
    };

    MainWindow(const StartOptions& start, const QString& programDir, const QString& settingsPath);
    ~MainWindow() override;

    ClockEngine& engine() { return *engine_; }
    Commands& commands() { return *commands_; }
    Settings& settings() override { return settings_; }
    EventLog& log() { return *log_; }
    ClockBox* clockBox() const { return clock_; }
    QString caption() const { return caption_; }
    LapWindow* lapWindow() const { return lapWindow_; }
    Overlay* overlay() const { return overlay_.get(); }
    DesktopCover* cover() const { return cover_.get(); }
    AboutBox* aboutBox() const { return about_; }
    SettingsDialog* settingsDialog() const { return settingsDialog_; }
    HotkeyDialog* hotkeyDialog() const { return hotkeyDialog_; }
    const std::string& profileSuffix() const override { return profileSuffix_; }

    void UpdateCaption();
    void SetLanguage(const QString& name);
    void PostAppMessage(int number, int wParam = 0, const QString& text = {});
    // WM_APP+11: the window's top for 1, its left for 2, -1 otherwise.
    int PositionQuery(int which) const override;
    void RestoreFromOutside() override;
    // The automation object, when this instance serves one: closing asks
    // first while clients hold it.
    void SetAutomation(const AutomationServer* server) { automation_ = server; }
    TimerService& timers() { return *timers_; }
    // The desktop session ends: save whatever the noise control says.
    void SaveForSessionEnd();
    bool SaveSettingsNow();
    // The window ends without ever having been shown: nothing is saved.
    void Discard() { discarded_ = true; }
    void OpenSettingsDialog();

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
    bool WindowsCreated() const override { return windowsCreated_; }

    // CommandHost
    void ButtonsChanged() override;
    void FocusStartStopButton() override;
    void CloseMainWindow() override;
    void ShowHelp() override;
    // The manual at a section ("bedienung"), or at its top for an empty one.
    void ShowHelpAt(const QString& section);
    void ToggleTransparency() override;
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
    void Post(AppMessage message, int value, const std::string& text) override;
    void SendKeyCode(int32_t key, int32_t modifiers) override;
    void CopyTimeToClipboard() override;
    void InsertIntoExcel(double seconds, bool stopEntry) override;
    void RunProgram(const std::string& target) override { system_->RunProgram(target); }
    void ShutDownWindows() override { system_->ShutDownWindows(); }
    void ResetInputLatches() override {
        serial_->ClearLatch();
        noise_->rules().ResetStartCount();
    }
    void ReloadAdapter() override { LoadAdapter(); }

    // SettingsHost
    void SetWrapLimit(int hourDigits) override;
    void ZeroTime() override;
    void RenderTime() override;
    void SetFaceColours(int32_t digits, int32_t background) override;
    void ApplySkin(int skin) override { UseSkin(skin); }
    int CurrentSkin() const override;
    void PostDesktopCover(int on) override { PostAppMessage(kDesktopCover, on); }
    void UpdateReleaseButton() override;
    void ResetClockWithDialog() override;
    bool MainWindowVisible() const override { return isVisible(); }
    void SetEventLogging(bool on) override;
    QString LogFilePath() const override;
    QString ProgramPath() const override;
    void ShowMessage(const QString& text) override { ShowInfo(text); }
    bool SaveProfile() override { return SaveSettingsNow(); }
    void SetProfileSuffix(const std::string& suffix) override { profileSuffix_ = suffix; }
    void LoadProfile() override;
    void NoiseSwitched() override;
    void StopMediaPlayer() override { sound_->StopMediaPlayer(); }
    void PlaySound(const QString& file) override { sound_->PlaySound(file.toStdString()); }
    void StopSound() override { sound_->StopSound(); }
    QStringList RecordingInputs() override;
    int DefaultRecordingInput() override { return noise_->SelectedInput(); }
    void StartRecording(int index) override {
        recording_ = true;
        noise_->StartRecording(index);
    }
    void StopRecording() override {
        recording_ = false;
        noise_->StopRecording();
    }
    bool Recording() const override { return recording_; }
    void SetRecordingInput(int index, int volume) override { noise_->SetInput(index, volume); }
    void ResetNoiseCounters() override { noise_->rules().ResetCounters(); }
    void SpeakDue(double seconds) override { sound_->SpeakDue(seconds); }
    void SetHotkey(int function, int32_t key, int32_t modifiers) override;
    Hotkeys& hotkeys() { return *hotkeys_; }

  protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void changeEvent(QEvent* event) override;
    void customEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void BuildUi();
    void BuildMenus();
    void Retranslate();
    void LayOut();
    void FormCreate();
    void FormShow();
    void UseSkin(int skin);
    void UpdateTransparencyCaption();
    void SetNoiseControlButtons();
    // Steps of start-up and shutdown that belong to inputs and outputs still
    // to come (hotkeys, serial port, adapter, speech, media); each is called
    // where the sequence needs it.
    void RegisterHotkeys() { hotkeys_->RegisterAll(settings_); }
    void ReleaseHotkeys() { hotkeys_->ReleaseAll(settings_); }
    void LoadSpeechTable() { sound_->LoadSpeechTable(programDir_.toStdString() + "/speaker"); }
    // The speed buttons and the page's box, and i71.
    void SetNoiseControl(bool on);
    void LoadAdapter() { adapter_->LoadAdapter(settings_.i58, profileSuffix_); }
    void StopAdapter() { adapter_->StopAdapter(); }
    void StopPortWatcher() { serial_->ClosePort(); }
    void ClosePort() { serial_->ClosePort(); }
    void PortRequest(int wanted) { serial_->PortRequest(wanted); }
    // "Neue Version suchen": asks the server named by "UpdateServer".
    void CheckForUpdate();
    void OfferNewerVersion(const std::string& version);
    void ShowAbout();
    void CreateCompanions();
    // mainwindow_io.cpp: the inputs and outputs with their hooks.
    void CreateInputsAndOutputs();
    void CreateNoiseInput();
    void ApplyTransparentMode();
    void ShowOverlay();
    void ShowNotice(int bit);
    void ShowDesktopCover(int on);
    void RaiseOwnWindows();
    void OpenForum();
    void ShowInfo(const QString& text);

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
    ClockFonts fonts_;

    QString programDir_;
    std::string profileSuffix_;
    QString caption_;
    bool windowsCreated_ = false;
    bool discarded_ = false;
    bool overlayDetached_ = false;
    const AutomationServer* automation_ = nullptr;  // the main window follows a dropped overlay

    AboutBox* about_ = nullptr;
    LapWindow* lapWindow_ = nullptr;
    PresetDialog* preset_ = nullptr;
    HotkeyDialog* hotkeyDialog_ = nullptr;
    SettingsDialog* settingsDialog_ = nullptr;
    std::unique_ptr<Overlay> overlay_;  // a window of its own, without owner
    NoticeDialog* notice_ = nullptr;
    std::unique_ptr<DesktopCover> cover_;

    ClockBox* clock_ = nullptr;
    QPushButton* startStopButton_ = nullptr;  // suiButton1
    QPushButton* lapButton_ = nullptr;        // suiButton2
    QPushButton* resetButton_ = nullptr;      // suiButton3
    QPushButton* releaseButton_ = nullptr;    // suiButton4
    QRadioButton* upButton_ = nullptr;        // suiRadioButton1
    QRadioButton* downButton_ = nullptr;      // suiRadioButton2
    QToolButton* noiseOffButton_ = nullptr;   // SpeedButton1
    QToolButton* noiseOnButton_ = nullptr;    // SpeedButton2
    QToolButton* soundStopButton_ = nullptr;  // SpeedButton3

    QMenu* fileMenu_ = nullptr;
    QMenu* editMenu_ = nullptr;
    QMenu* toolsMenu_ = nullptr;
    QMenu* languageMenu_ = nullptr;
    QMenu* helpMenu_ = nullptr;
    QMenu* digitsMenu_ = nullptr;
    QAction* quitAction_ = nullptr;
    QAction* copyAction_ = nullptr;
    QAction* settingsAction_ = nullptr;
    QAction* germanAction_ = nullptr;
    QAction* englishAction_ = nullptr;
    QAction* transparencyAction_ = nullptr;
    QAction* helpAction_ = nullptr;
    QAction* forumAction_ = nullptr;
    QAction* updateAction_ = nullptr;
    QAction* infoAction_ = nullptr;
    QAction* digitsSettingsAction_ = nullptr;
    QAction* digitsCopyAction_ = nullptr;
    QAction* digitsTransparentAction_ = nullptr;
    QActionGroup* skinGroup_ = nullptr;
    QMenu* skinMenu_ = nullptr;
};

}  // namespace temparix
