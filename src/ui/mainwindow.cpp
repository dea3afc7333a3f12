/*
 * Builds the main window and connects the session with the panel, the menus and the floating
 * windows. Input goes through callbacks to the session and its controls, and methods such as
 * ButtonsChanged, LapListChanged and TransparencyToggled bring the display up to date afterwards.
 * The lap window and the dialogs are made at first use by the Ensure methods, as children of this
 * window. Steps that have to wait for the event loop are posted as numbered messages and carried
 * out in customEvent. The start has a fixed order: attach the view, apply the skin, build the
 * widgets, register the fonts, load the settings, start the session.
 */
#include "ui/mainwindow.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenuBar>

#include "inputs/portlist.h"
#include "log/eventlog.h"
#include "outputs/autostart.h"
#include "session/language.h"
#include "settings/settingsstore.h"
#include "ui/aboutbox.h"
#include "ui/appicon.h"
#include "ui/controlpanel.h"
#include "ui/dialogs.h"
#include "ui/floatingwindows.h"
#include "ui/helpactions.h"
#include "ui/hotkeydialog.h"
#include "ui/keymap.h"
#include "ui/lapwindow.h"
#include "ui/mainmenus.h"
#include "ui/noticedialog.h"
#include "ui/overlay.h"
#include "ui/presetdialog.h"
#include "ui/settings/settingsdialog.h"
#include "ui/skins.h"
#include "ui/stayontop.h"

namespace temparix {

QEvent::Type AppMessageEvent::Type() {
    // Registered once, at the first call, so that posting and receiving compare the same number.
    static const QEvent::Type type = static_cast<QEvent::Type>(QEvent::registerEventType());
    return type;
}

MainWindow::MainWindow(ClockSession& session)
    : session_(&session), settings_(session.settings()), programDir_(session.programDir()) {
    session.AttachView(*this);
    // Boxes of the start-up come once the window is complete and shown: a
    // box's own event loop here would run commands (an adapter's, a
    // hotkey's) against companions not made yet, before the program can
    // save on a signal, and without the window's skin.
    Dialogs::Deferral boxesAfterTheStart;

    // Widgets made in their skin are polished once; a skin put on after them
    // polishes every one of them again.
    temparix::ApplySkin(session.StoredSkin());
    QGuiApplication::setDesktopFileName(QStringLiteral("temparix"));
    setObjectName(QStringLiteral("Form1"));
    help_ = std::make_unique<HelpActions>(*this, *session_, programDir_,
                                          [this](const QString& text) { ShowInfoBox(text); });
    BuildUi();
    // Posted rather than called, because the step reads settings that LoadAndStart loads further
    // down.
    PostAppMessage(kCaptionStep);
    fonts_.Register(programDir_, [this](const QString& text) { ShowInfoBox(text); });
    LoadAndStart();
    // The lap window, the boxes and the dialogs are made when first needed,
    // after the window is up; the lap list keeps what comes before.
    windowsCreated_ = true;
}

// The callbacks are set only when the window is made; later calls return the same window, which
// this window owns as its parent.
LapWindow& MainWindow::EnsureLapWindow() {
    if (!lapWindow_) {
        // The lap file the dialog offers is the session's: the window keeps the one saved last
        // there.
        lapWindow_ = new LapWindow(session_->laps(), session_->settings().lapFileName, this);
        lapWindow_->onClear = [this] { session_->controls().ClearLapList(); };
        lapWindow_->onFocusClock = [this] { FocusStartStopButton(); };
        lapWindow_->onError = [this](const QString& text) { ShowInfoBox(text); };
        floating_->Dock();  // below the window, as it follows it from here on
    }
    return *lapWindow_;
}

AboutBox& MainWindow::EnsureAboutBox() {
    if (!about_) {
        about_ = new AboutBox(session_->counter().frequency(), this);
        // A callback, so the line is fetched when the box asks for it and not when the box is
        // made.
        about_->platformLine = [this] { return session_->PlatformLine(); };
    }
    return *about_;
}

PresetDialog& MainWindow::EnsurePresetDialog() {
    if (!preset_) preset_ = new PresetDialog(this);
    return *preset_;
}

HotkeyDialog& MainWindow::EnsureHotkeyDialog() {
    if (!hotkeyDialog_) hotkeyDialog_ = new HotkeyDialog(this);
    return *hotkeyDialog_;
}

NoticeDialog& MainWindow::EnsureNotice() {
    if (!notice_) {
        notice_ = new NoticeDialog(this);
        notice_->onHelp = [this] { ShowHelp(); };
    }
    return *notice_;
}

// Making this dialog also makes the preset and hotkey dialogs it works with. The list of COM ports
// is read once, at that moment.
SettingsDialog& MainWindow::EnsureSettingsDialog() {
    if (!settingsDialog_)
        settingsDialog_ = new SettingsDialog(*session_, EnsurePresetDialog(), EnsureHotkeyDialog(),
                                             Autostart::ForSession(), ListComPorts(), this);
    return *settingsDialog_;
}

MainWindow::~MainWindow() {
    // The order matters: the session finishes while the windows still exist, the floating windows
    // go before the clock and settings they refer to, and the session is detached last because the
    // font step still logs through it.
    session_->Finish(Language::Name().toStdString());
    floating_.reset();
    // No window is left to show a box in: a failure goes to the log.
    fonts_.Unregister(
        [this](const QString& text) { session_->Log(text.toLocal8Bit().toStdString()); });
    session_->DetachView();
}

void MainWindow::LoadAndStart() {
    // The settings come first, since the language, the ticks and the captions below are taken from
    // them. The session starts last, when menus and captions are set.
    session_->LoadSettings();
    if (settings_.stayOnTop) PostAppMessage(kStayOnTop);
    SetLanguage(QString::fromStdString(session_->StoredLanguage()));
    menus_->ShowTransparent(settings_.transparent);
    UpdateTransparencyCaption();
    session_->Start();
}

// With faceColours false the colours on screen stay as they are, and only size, position and
// counting direction are taken over.
void MainWindow::TakeProfile(bool faceColours) {
    resize(settings_.windowWidth, settings_.windowHeight);
    move(settings_.windowLeft, settings_.windowTop);
    if (faceColours) SetFaceColours(settings_.digitColour, settings_.faceBackground);
    DirectionChanged(session_->settings().countUp);
}

void MainWindow::UseSkin(int skin) {
    temparix::ApplySkin(skin);
    // The menu ticks the skin in use, also the one the settings chose.
    menus_->ShowSkin(temparix::CurrentSkin());
}

void MainWindow::TakeSettingsForShow() {
    UseSkin(settings_.skin);

    FitClockFont();

    session_->RenderNow();
    // Both messages are handled after the show event is over, so the overlay and the notice do not
    // come up in the middle of it. The 1 is the notice's bit, as ShowNotice takes it.
    PostAppMessage(kTransparentMode);
    PostAppMessage(kShowNotice, 1);
    // SetNoiseControl calls NoiseSwitched itself, so the other branch calls it only to bring the
    // display in line.
    if (settings_.noiseControl)
        SetNoiseControl(true);
    else
        NoiseSwitched();
    session_->controls().ShowReleaseState();
    clock_->label()->setColour(FromColorRef(settings_.digitColour));
    clock_->setBackground(FromColorRef(settings_.faceBackground));
}

// --- controls ----------------------------------------------------------

void MainWindow::BuildUi() {
    // The callbacks read menus_ and the session when they run, so the panel can be built before
    // the menus its digitsMenu entry opens. The floating windows need the clock, so they come
    // after the panel.
    panel_ = new ControlPanel(
        ControlPanel::Actions{
            .startStopDown = [this] { session_->controls().StartStopButtonDown(); },
            .lapDown = [this] { session_->controls().LapButtonDown(); },
            .reset = [this] { session_->controls().ResetButtonClick(); },
            .release = [this] { session_->controls().ReleaseButtonClick(); },
            .countUp = [this](bool up) { session_->controls().SetCountUp(up); },
            .noiseControl = [this](bool on) { SetNoiseControl(on); },
            .stopSound = [this] { session_->StopSound(); },
            .key = [this](QKeyEvent& key) { RouteKey(key); },
            .digitsMenu = [this](const QPoint& at) { menus_->digits()->popup(at); }},
        this);
    setCentralWidget(panel_);
    setMinimumSize(130, 23);
    clock_ = panel_->clock;
    floating_ = std::make_unique<FloatingWindows>(
        *this, *clock_, settings_,
        FloatingWindows::Hooks{.key = [this](QKeyEvent* event) { keyPressEvent(event); },
                               .menu = [this](const QPoint& at) { menus_->digits()->popup(at); },
                               .info = [this](const QString& text) { ShowInfoBox(text); },
                               .coverChoiceChanged =
                                   [this] {
                                       // Making the settings dialog here is intended if there is
                                       // none yet: the callback goes through EnsureSettingsDialog.
                                       EnsureSettingsDialog().ShowCoverChoice(
                                           settings_.desktopCover,
                                           QString::fromStdString(settings_.coverPicture));
                                   },
                               .lapWindow = [this] { return lapWindow_; }});
    // Each new size of the clock refits the digits, whether the window or the panel's layout
    // caused it.
    connect(clock_, &ClockBox::resized, this, [this] { FitClockFont(); });

    // Only the session is asked here; the tick, the caption and the windows follow in
    // TransparencyToggled.
    auto toggleTransparency = [this] {
        session_->Log("Toggle Transparency");
        session_->ToggleTransparency();
    };
    menus_ = new MainMenus(
        *this, MainMenus::Actions{.quit = [this] { close(); },
                                  .copy = [this] { session_->CopyTimeToClipboard(); },
                                  .settings = [this] { OpenSettingsDialog(); },
                                  .language = [this](const QString& l) { SetLanguage(l); },
                                  .skin =
                                      [this](int skin) {
                                          // A choice from the menu is handed to the session as
                                          // well, whereas UseSkin alone only puts the skin on and
                                          // ticks it.
                                          session_->SetSkin(skin);
                                          UseSkin(skin);
                                      },
                                  .transparency = toggleTransparency,
                                  .help = [this] { ShowHelp(); },
                                  .forum = [this] { help_->OpenForum(); },
                                  .update = [this] { session_->CheckForUpdate(); },
                                  .about = [this] { ShowAbout(); }});
    Retranslate();
    // The menu bar takes its height from the window, so it is added to leave the panel its design
    // height. The menus must exist by now for the size hint to count them.
    resize(ControlPanel::kDesignWidth,
           ControlPanel::kDesignHeight + menuBar()->sizeHint().height());
}

// Needs both the menus and the panel. The start/stop caption is shown as the controls give it,
// while the release caption is a key that goes through tr.
void MainWindow::Retranslate() {
    menus_->Retranslate();
    panel_->Retranslate(QString::fromLatin1(session_->controls().startStopCaption()),
                        tr(session_->controls().releaseCaption()));
    UpdateTransparencyCaption();
}

void MainWindow::UpdateCaption() {
    caption_ = QStringLiteral("Temparix ") + QLatin1String(kVersionText);
    if (!session_->profileSuffix().empty())
        caption_ += QStringLiteral(" - Profil <") +
                    QString::fromStdString(session_->profileSuffix()) + QStringLiteral("> ");
    // A station says how it stands beside the name.
    const QString station = session_->stationStatus();
    if (!station.isEmpty()) caption_ += QStringLiteral(" - ") + station;
    // While the task bar shows the time, the title is left alone; the new text is still kept in
    // caption_.
    if (!session_->clockState().taskbarShowsTime) setWindowTitle(caption_);
}

void MainWindow::SetLanguage(const QString& name) {
    Language::Set(name);
    // The tick follows the language now in effect, not the name passed in.
    menus_->ShowLanguage(Language::IsGerman());
    Retranslate();  // a missing translation sends no change event
}

void MainWindow::UpdateTransparencyCaption() {
    // The caption names what a click would do: with transparency on it ends in the word for "Off".
    menus_->SetTransparencyCaption(Keys::tr("Transparenz") + QLatin1Char(' ') +
                                   (settings_.transparent ? Keys::tr("Off") : Keys::tr("On")));
}

void MainWindow::SetNoiseControl(bool on) {
    session_->SetNoiseControl(on);
    NoiseSwitched();
    // Its noise page records: made for the noise control, not for its end.
    if (on || settingsDialog_) EnsureSettingsDialog().SetNoiseBox(on);
}

// --- events --------------------------------------------------------------

void MainWindow::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    if (!event->spontaneous()) TakeSettingsForShow();  // a restore from the task bar is no new show
}

void MainWindow::closeEvent(QCloseEvent* event) {
    // Everything that can refuse the close comes before the first lasting step, so a refused close
    // has saved nothing and leaves the port open.
    if (settings_.noiseControl) {
        event->ignore();
        ShowInfo("Bitte zuerst die Geräusch-Steuerung deaktivieren!");
        return;
    }
    const AutomationClients* automation = session_->automation();
    // Without automation or without a connected client the question is skipped.
    if (automation && automation->clientCount() > 0 &&
        Dialogs::AskCloseWhileClientsHold(this) != Dialogs::Yes) {
        event->ignore();
        return;
    }
    session_->SaveSettingsNow();
    session_->ClosePort();
    session_->Log("Form1 closed.");
    event->accept();
    // Closing the main window ends the program, whatever else is open.
    floating_->HideAll();
    QCoreApplication::exit(0);
}

// The values are given top first, then left, width and height. A minimised or maximised window
// reports the geometry it would be restored to. Otherwise the position includes the frame and the
// size does not, which is how move and resize in TakeProfile take them back.
ViewGeometry MainWindow::NormalGeometry() const {
    const bool aside = isMinimized() || isMaximized();
    const QRect normal = aside ? normalGeometry() : geometry();
    return {aside ? normal.top() : y(), aside ? normal.left() : x(), normal.width(),
            normal.height()};
}

void MainWindow::keyPressEvent(QKeyEvent* event) {
    if (!event->isAutoRepeat()) RouteKey(*event);  // one command per press
}

// Repeats are not filtered here, only in keyPressEvent. A key without a virtual-key code is passed
// on as 0.
void MainWindow::RouteKey(const QKeyEvent& key) {
    session_->controls().RouteKey(VirtualKeyOf(key), KeyModifiersOf(key));
}
void MainWindow::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    // The panel is laid out before the companions are docked, and the release button is judged by
    // the width including the frame.
    panel_->LayOut();
    DockCompanions();
    session_->controls().UpdateReleaseButton(frameGeometry().width());
}

void MainWindow::moveEvent(QMoveEvent* event) {
    QMainWindow::moveEvent(event);
    DockCompanions();
}

void MainWindow::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
    // Change events can arrive while the window is still being built, so the menus are checked
    // before the texts are set.
    if (event->type() == QEvent::LanguageChange && menus_) {
        Retranslate();
    } else if (event->type() == QEvent::WindowStateChange) {
        // Sent for every change of state, so the session also hears when the window is no longer
        // minimised.
        session_->ViewMinimised(isMinimized());
    }
}

void MainWindow::PostAppMessage(int number, int wParam, const QString& text) {
    // The event queue takes ownership of the event and deletes it after delivery.
    QCoreApplication::postEvent(this, new AppMessageEvent(number, wParam, text));
}

void MainWindow::customEvent(QEvent* event) {
    // The cast below is valid only for this type, so other custom events are dropped first.
    if (event->type() != AppMessageEvent::Type()) return;
    const auto* m = static_cast<AppMessageEvent*>(event);
    switch (m->number) {
        case kRestoreWindow:
            RestoreFromOutside();
            break;
        case kCaptionStep:
            UpdateCaption();
            // The cover's setting travels as wParam; 0 means no cover, and then nothing is posted.
            if (settings_.desktopCover != 0) PostAppMessage(kDesktopCover, settings_.desktopCover);
            break;
        case kStayOnTop:
            SetStayOnTop(true);
            break;
        case kTransparentMode:
            ApplyTransparentMode();
            break;
        case kShowNotice:
            ShowNotice(m->wParam);
            break;
        case kDesktopCover:
            ShowDesktopCover(m->wParam);
            break;
        default:
            break;
    }
}

// 1 asks for the top edge and 2 for the left one, both including the frame; other numbers give -1.
int MainWindow::PositionQuery(int which) const {
    if (which == 1) return y();
    if (which == 2) return x();
    return -1;
}

void MainWindow::RestoreFromOutside() {
    show();
    floating_->overlay()->hide();
    // Only the minimised bit is removed, so a window that was maximised before comes back
    // maximised.
    setWindowState((windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
    raise();
    activateWindow();
}

// --- what the clock and the commands ask -----------------------------------

void MainWindow::FitClockFont() {
    // The overlay is given the font only when Fit returns true, which spares it the work on the
    // other resizes.
    if (clock_->Fit(QString::fromStdString(settings_.digitFont), settings_.digitFontBold))
        floating_->MirrorFont();
}
void MainWindow::ButtonsChanged() {
    const ViewControls& c = session_->controls();
    panel_->ShowButtons(QString::fromLatin1(c.startStopCaption()), c.buttons(),
                        tr(c.releaseCaption()));
}

// Expects settings_.transparent to hold the new value already, since the tick and the caption are
// read from it.
void MainWindow::TransparencyToggled() {
    menus_->ShowTransparent(settings_.transparent);
    UpdateTransparencyCaption();
    ApplyTransparentMode();
}

// The tick follows the argument here and not the setting.
void MainWindow::BringClockIntoView(bool transparent) {
    menus_->ShowTransparent(transparent);
    floating_->BringClockIntoView(transparent);
}
bool MainWindow::LapWindowVisible() const {
    return lapWindow_ && lapWindow_->isVisible();
}

void MainWindow::ShowLapWindow() {
    if (!windowsCreated_) return;  // still being made: the lap list keeps the lap
    // The rows are brought up to date before the window shows. After 12 laps without a window, the
    // first call inserts rows 0 to 11 at once.
    EnsureLapWindow().Refresh();
    // Beside the clock, not in its place: under a window manager a window
    // shown is given the keyboard, and the next Space pressed its "Schließen".
    lapWindow_->setAttribute(Qt::WA_ShowWithoutActivating);
    lapWindow_->show();
}

// The focus inside the panel is set in any case. The window itself is activated only if it is
// visible and the lap window is the active one, so focus is not pulled from another program.
void MainWindow::FocusStartStopButton() {
    panel_->FocusStartStop();
    // The keyboard back to the clock when the lap window has it.
    if (isVisible() && lapWindow_ && QApplication::activeWindow() == lapWindow_) activateWindow();
}

void MainWindow::LapListChanged() {
    // Without a lap window there is nothing to update, as one made later reads the whole list.
    if (lapWindow_) lapWindow_->Refresh();
}

bool MainWindow::ShowPresetDialog(PresetTime& time) {
    return EnsurePresetDialog().Pick(time);
}

void MainWindow::ShowNotice(int bit) {
    // Only bit 1 has a text; another bit is shown with an empty one.
    const QString text = bit == 1 ? Keys::tr("T6") : QString();
    // noticesHidden is a bit mask: with 3 stored, 3 & 1 is 1 and notice 1 stays away.
    if (settings_.noticesHidden & bit) return;
    // The bit is handed to HideNotice only when the dialog returns true; otherwise the notice can
    // appear again at the next show.
    if (EnsureNotice().ShowNotice(text)) session_->HideNotice(bit);
    floating_->UpdateOverlay();
}

void MainWindow::ShowAbout() {
    // Not read again, but it has to live until ShowAbout returns: its lifetime marks the span in
    // which a modal window is open.
    const auto modal = session_->ModalWindowOpen();
    EnsureAboutBox().ShowAbout();
}

bool MainWindow::AskToRestore(const QString& text) {
    return Dialogs::AskRestore(this, text) == Dialogs::Yes;
}

void MainWindow::ShowInfoBox(const QString& text) {
    // The scope is made by a callback, so it begins when the box asks for it, which can be later
    // than this call if boxes are deferred. The shared pointer keeps it open for as long as the
    // box holds it.
    Dialogs::ShowMessageText(this, text, [this]() -> std::shared_ptr<void> {
        if (!session_) return nullptr;
        return std::make_shared<Commands::ModalScope>(session_->ModalWindowOpen());
    });
}

void MainWindow::OpenSettingsDialog() {
    session_->SettingsDialogOpening();
    // Taken off while the dialog is open, and put back below according to the setting.
    if (StaysOnTop()) SetStayOnTop(false);
    EnsureSettingsDialog().Open();
    // The setting may have changed in the dialog, so it is compared with the window's actual
    // state. If it was on and still is, the window goes back on top; if it was switched off,
    // neither line acts.
    if (settings_.stayOnTop && !StaysOnTop()) SetStayOnTop(true);
    if (!settings_.stayOnTop && StaysOnTop()) SetStayOnTop(false);
    session_->SettingsDialogClosed();
}

// --- what the settings dialog asks ------------------------------------------

void MainWindow::SetFaceColours(int32_t digits, int32_t background) {
    // The digit colour goes through the floating windows so that the overlay gets it too, while
    // the background is set on the clock alone.
    floating_->SetDigitColour(FromColorRef(digits));
    clock_->setBackground(FromColorRef(background));
}
void MainWindow::ShowNoiseLevel(unsigned level, bool loud, bool stopped) {
    // Levels that arrive before the dialog exists are dropped; a measurement is no reason to make
    // one.
    if (settingsDialog_) settingsDialog_->ShowNoiseLevel(level, loud, stopped);
}

}  // namespace temparix
