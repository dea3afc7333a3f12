/*
 * Joins Qt to one clock session: toolkit events enter through the protected handlers, and the
 * session answers through the ClockView overrides. Many of those overrides pass the request
 * straight to a helper, floating_ for the overlay and cover, panel_ for the buttons, menus_ or
 * help_, so these must exist by the time the session calls. Work meant for later goes through
 * PostAppMessage and comes back from the event loop as an AppMessageEvent. The lap window and
 * dialogs start as null pointers and are handed out through the Ensure functions.
 */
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
#include "ui/controlpanel.h"
#include "ui/dialogs.h"
#include "ui/floatingwindows.h"
#include "ui/helpactions.h"
#include "ui/mainmenus.h"
#include "ui/skins.h"
#include "ui/stayontop.h"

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
    // Static, because the constructor passes it to the QEvent base before the object exists. Qt
    // hands an event to customEvent() only if its type is QEvent::User or above.
    static QEvent::Type Type();
    // `text` comes by value and is moved into the member; inside the parentheses the name means
    // the parameter.
    AppMessageEvent(int number, int wParam, QString text = {})
        : QEvent(Type()), number(number), wParam(wParam), text(std::move(text)) {}
    int number;
    int wParam;
    QString text;
};

// The main window: the clock face, the command buttons, the menus and the
// companion windows, a view of one clock session. It turns toolkit events
// into the session's calls and shows what the session asks it to show.
class MainWindow final : public QMainWindow, public ClockView {
    Q_OBJECT
  public:
    using StartOptions = ClockSession::StartOptions;

    // The window of a session made before it, which outlives it: the window
    // attaches itself, loads the settings and starts the session.
    explicit MainWindow(ClockSession& session);
    ~MainWindow() override;

    ClockSession& session() { return *session_; }
    Settings& settings() { return session_->settings(); }
    ClockBox* clockBox() const { return clock_; }
    QString caption() const { return caption_; }
    // Goes through EnsureLapWindow and so yields no null; test lapWindow_ itself to learn whether
    // the window has been made.
    LapWindow* lapWindow() { return &EnsureLapWindow(); }
    // Needs floating_ to be set, as do the other forwarders to it except DockCompanions.
    Overlay* overlay() const { return floating_->overlay(); }
    DesktopCover* cover() const { return floating_->cover(); }
    AboutBox* aboutBox() { return &EnsureAboutBox(); }
    SettingsDialog* settingsDialog() { return &EnsureSettingsDialog(); }
    HotkeyDialog* hotkeyDialog() { return &EnsureHotkeyDialog(); }

    void SetLanguage(const QString& name);
    void PostAppMessage(int number, int wParam = 0, const QString& text = {});
    void OpenSettingsDialog();
    // The manual at a section ("bedienung"), or at its top for an empty one.
    void ShowHelpAt(const QString& section) { help_->ShowHelpAt(section); }

    // ClockView
    void SetClockText(const char* text) override {
        // Latin-1 takes one byte as one character, unlike the UTF-8 strings of ShowInfo and
        // ShowError.
        floating_->MirrorText(QString::fromLatin1(text));
    }
    void FitClockFont() override;
    void SetDigitColour(int32_t colour) override { floating_->MirrorColour(FromColorRef(colour)); }
    void SetFaceColours(int32_t digits, int32_t background) override;
    void RepaintClockNow() override { floating_->RepaintNow(); }
    void SetApplicationTitle(const char* text) override {
        setWindowTitle(QString::fromLatin1(text));
    }
    void UpdateCaption() override;
    std::string ShownDigits() const override { return clock_->label()->text().toStdString(); }
    void DirectionChanged(bool up) override { panel_->ShowDirection(up); }
    void ButtonsChanged() override;
    void FocusStartStopButton() override;
    // Carries no argument: the session must have changed `noiseControl` before it calls, since the
    // new state is read from settings_ here.
    void NoiseSwitched() override { panel_->ShowNoiseControl(settings_.noiseControl); }
    void SoundStopVisible(bool on) override { panel_->ShowSoundStop(on); }
    void UpdateCheckBusy(bool busy) override { menus_->SetUpdateEnabled(!busy); }
    bool WindowsCreated() const override { return windowsCreated_; }
    bool MainWindowVisible() const override { return isVisible(); }
    ViewGeometry NormalGeometry() const override;
    // The width with the window manager's frame, which plain width() leaves out.
    int FrameWidth() const override { return frameGeometry().width(); }
    void TakeProfile(bool faceColours) override;
    // close() runs closeEvent first, which can still refuse.
    void CloseMainWindow() override { close(); }
    void ShowHelp() override { help_->ShowHelp(); }
    void TransparencyToggled() override;
    void TransparencyFlipped() override { ApplyTransparentMode(); }
    void BringClockIntoView(bool transparent) override;
    void BringToForeground() override { floating_->BringToForeground(); }
    void RestoreFromOutside() override;
    int PositionQuery(int which) const override;
    // The namespace is needed: inside the class the bare name finds this member, which takes no
    // argument, and hides the free function. CurrentSkin below has the same clash.
    bool StaysOnTop() const override { return temparix::StaysOnTop(*this); }
    void SetStayOnTop(bool on) override { SetStaysOnTop(*this, on); }
    void DockCompanions() override {
        // May be asked to dock before the companion windows exist; it then does nothing.
        if (floating_) floating_->Dock();
    }
    void ApplySkin(int skin) override { UseSkin(skin); }
    int CurrentSkin() const override { return temparix::CurrentSkin(); }
    // Queued, so the caller returns before the cover changes; `on` travels as wParam.
    // ShowDesktopCover is the direct way.
    void PostDesktopCover(int on) override { PostAppMessage(kDesktopCover, on); }
    bool LapWindowVisible() const override;
    void ShowLapWindow() override;
    void LapListChanged() override;
    void ShowNoiseLevel(unsigned level, bool loud, bool stopped) override;
    void ShowInfo(const std::string& text) override { ShowInfoBox(QString::fromStdString(text)); }
    void ShowError(const std::string& text) override {
        Dialogs::ShowError(this, QStringLiteral("Error"), QString::fromStdString(text));
    }
    bool OpenInDesktop(const std::string& path) override {
        // fromLocalFile keeps special characters as part of the name: in "a#b.txt" the "#" does
        // not start a fragment.
        return Dialogs::OpenUrl(QUrl::fromLocalFile(QString::fromStdString(path)));
    }
    bool ShowPresetDialog(PresetTime& time) override;
    void UpToDate() override { help_->UpToDate(); }
    void UpdateFailed(const std::string& reason) override { help_->UpdateFailed(reason); }
    bool AskToRestore(const QString& text) override;
    void OfferNewerVersion(const std::string& version) override {
        help_->OfferNewerVersion(version);
    }

  protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void changeEvent(QEvent* event) override;
    void customEvent(QEvent* event) override;

  private:
    void BuildUi();
    void Retranslate();
    void LoadAndStart();
    void TakeSettingsForShow();
    void UseSkin(int skin);
    void UpdateTransparencyCaption();
    // The speed buttons and the page's box, and `noiseControl`.
    void SetNoiseControl(bool on);
    void ShowAbout();
    void ApplyTransparentMode() { floating_->ApplyTransparentMode(); }
    void ShowNotice(int bit);
    void ShowDesktopCover(int on) { floating_->ShowDesktopCover(on); }
    void ShowInfoBox(const QString& text);
    void RouteKey(const QKeyEvent& key);

    ClockSession* session_;
    std::unique_ptr<HelpActions> help_;
    // Declared after session_, and members are initialised in that order, so it can be bound
    // through session_.
    const Settings& settings_;  // the session's: read here, written by the session only
    ClockFonts fonts_;
    QString programDir_;
    QString caption_;
    bool windowsCreated_ = false;

    AboutBox* about_ = nullptr;
    LapWindow* lapWindow_ = nullptr;
    PresetDialog* preset_ = nullptr;
    HotkeyDialog* hotkeyDialog_ = nullptr;
    SettingsDialog* settingsDialog_ = nullptr;  // made when first needed
    SettingsDialog& EnsureSettingsDialog();
    AboutBox& EnsureAboutBox();
    LapWindow& EnsureLapWindow();
    PresetDialog& EnsurePresetDialog();
    HotkeyDialog& EnsureHotkeyDialog();
    NoticeDialog& EnsureNotice();
    NoticeDialog* notice_ = nullptr;
    // Destroyed with the members, before the QWidget base deletes its child widgets, so those are
    // still alive while the floating windows go.
    std::unique_ptr<FloatingWindows> floating_;  // overlay and desktop cover

    ControlPanel* panel_ = nullptr;
    ClockBox* clock_ = nullptr;  // the panel's
    MainMenus* menus_ = nullptr;
};

}  // namespace temparix
