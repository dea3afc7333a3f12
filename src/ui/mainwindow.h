#pragma once

#include <QEvent>
#include <QMainWindow>
#include <QUrl>
#include <functional>
#include <memory>
#include <string>

#include "session/clocksession.h"
#include "session/clockview.h"
#include "ui/clockface.h"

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

// The main window's own messages, queued on the event loop (WM_APP + n); the
// session's work goes through its own queue.
enum AppMessageNumber {
    kRestoreWindow = 3,
    kCaptionStep = 9,
    kTransparentMode = 14,
    kShowNotice = 15,
    kStayOnTop = 17,
    kDesktopCover = 19,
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

// The product's discussion forum, opened by "Internet-Forum".
inline constexpr const char* kForumAddress = "https://temparix.example.org/forum/";

// The main window: the clock face, the command buttons, the menus and the
// companion windows, a view of one clock session. It turns toolkit events
// into the session's calls and shows what the session asks it to show.
class MainWindow final : public QMainWindow, public ClockView {
    Q_OBJECT
  public:
    using StartOptions = ClockSession::StartOptions;

    MainWindow(const StartOptions& start, const QString& programDir, const QString& settingsPath);
    ~MainWindow() override;

    ClockSession& session() { return *session_; }
    ClockEngine& engine() { return session_->engine(); }
    Commands& commands() { return session_->commands(); }
    Settings& settings() { return session_->settings(); }
    EventLog& log() { return session_->log(); }
    ClockBox* clockBox() const { return clock_; }
    QString caption() const { return caption_; }
    LapWindow* lapWindow() const { return lapWindow_; }
    Overlay* overlay() const { return overlay_.get(); }
    DesktopCover* cover() const { return cover_.get(); }
    AboutBox* aboutBox() const { return about_; }
    SettingsDialog* settingsDialog() const { return settingsDialog_; }
    HotkeyDialog* hotkeyDialog() const { return hotkeyDialog_; }

    void SetLanguage(const QString& name);
    void PostAppMessage(int number, int wParam = 0, const QString& text = {});
    void OpenSettingsDialog();
    // The manual at a section ("bedienung"), or at its top for an empty one.
    void ShowHelpAt(const QString& section);

    // ClockView
    void SetClockText(const char* text) override;
    void FitClockFont() override;
    void SetDigitColour(int32_t colour) override;
    void SetFaceColours(int32_t digits, int32_t background) override;
    void RepaintClockNow() override;
    void SetApplicationTitle(const char* text) override;
    void UpdateCaption() override;
    std::string ShownDigits() const override;
    void DirectionChanged(bool up) override;
    void ButtonsChanged() override;
    void FocusStartStopButton() override;
    void NoiseSwitched() override;
    void SoundStopVisible(bool on) override;
    void UpdateCheckBusy(bool busy) override;
    bool WindowsCreated() const override { return windowsCreated_; }
    bool MainWindowVisible() const override { return isVisible(); }
    ViewGeometry NormalGeometry() const override;
    int FrameWidth() const override { return frameGeometry().width(); }
    void TakeProfile(bool faceColours) override;
    void CloseMainWindow() override { close(); }
    void ShowHelp() override;
    void ToggleTransparency() override;
    void TransparencyFlipped() override { ApplyTransparentMode(); }
    void BringClockIntoView(bool transparent) override;
    void BringToForeground() override;
    void RestoreFromOutside() override;
    int PositionQuery(int which) const override;
    bool StaysOnTop() const override;
    void SetStayOnTop(bool on) override;
    void DockCompanions() override;
    void ApplySkin(int skin) override { UseSkin(skin); }
    int CurrentSkin() const override;
    void PostDesktopCover(int on) override { PostAppMessage(kDesktopCover, on); }
    bool LapWindowVisible() const override;
    void ShowLapWindow() override;
    void LapListChanged() override;
    int NoiseThreshold() const override;
    void ShowNoiseLevel(unsigned level, bool loud, bool stopped) override;
    void ShowInfo(const std::string& text) override;
    void ShowError(const std::string& text) override;
    bool OpenInDesktop(const std::string& path) override;
    bool ShowPresetDialog(PresetTime& time) override;
    void UpToDate() override;
    void UpdateFailed(const std::string& reason) override;
    void OfferNewerVersion(const std::string& version) override;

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
    // The speed buttons and the page's box, and i71.
    void SetNoiseControl(bool on);
    void ShowAbout();
    void CreateCompanions();
    void ApplyTransparentMode();
    void ShowOverlay();
    void ShowNotice(int bit);
    void ShowDesktopCover(int on);
    void RaiseOwnWindows();
    void OpenForum();
    void ShowInfoBox(const QString& text);

    std::unique_ptr<ClockSession> session_;
    Settings& settings_;  // the session's, set once it is made
    ClockFonts fonts_;
    QString programDir_;
    QString caption_;
    bool windowsCreated_ = false;
    bool overlayDetached_ = false;  // the main window follows a dropped overlay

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
