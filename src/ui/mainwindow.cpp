#include "ui/mainwindow.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QFileInfo>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStyle>
#include <QTimer>
#include <QToolButton>

#include "log/eventlog.h"
#include "session/language.h"
#include "settings/settingsstore.h"
#include "ui/aboutbox.h"
#include "ui/appicon.h"
#include "ui/audioicons.h"
#include "ui/captionbutton.h"
#include "ui/desktopcover.h"
#include "ui/dialogs.h"
#include "ui/hotkeydialog.h"
#include "ui/keymap.h"
#include "ui/lapwindow.h"
#include "ui/noticedialog.h"
#include "ui/overlay.h"
#include "ui/presetdialog.h"
#include "ui/settings/autostart.h"
#include "ui/settings/portlist.h"
#include "ui/settings/settingsdialog.h"
#include "ui/skins.h"
#include "ui/stayontop.h"

namespace temparix {

namespace {

// The design client area below the menu bar, and where the controls sit in it.
constexpr int kDesignWidth = 530;
constexpr int kDesignHeight = 262;

}  // namespace

QEvent::Type AppMessageEvent::Type() {
    static const QEvent::Type type = static_cast<QEvent::Type>(QEvent::registerEventType());
    return type;
}

MainWindow::MainWindow(const StartOptions& start, const QString& programDir,
                       const QString& settingsPath)
    : session_(std::make_unique<ClockSession>(start, programDir, settingsPath, *this)),
      settings_(session_->settings()),
      programDir_(programDir) {
    // Boxes of the start-up come once the window is complete and shown: a
    // box's own event loop here would run commands (an adapter's, a
    // hotkey's) against companions not made yet, before the program can
    // save on a signal, and without the window's skin.
    Dialogs::Deferral boxesAfterTheStart;
    QApplication::setWindowIcon(AppIcon());
    QGuiApplication::setDesktopFileName(QStringLiteral("temparix"));
    setObjectName(QStringLiteral("Form1"));
    BuildUi();
    PostAppMessage(kCaptionStep);
    fonts_.Register(programDir_, [this](const QString& text) { ShowInfoBox(text); });
    FormCreate();
    CreateCompanions();
    windowsCreated_ = true;
}

void MainWindow::CreateCompanions() {
    // In the program's order: about box, settings dialog, lap window, preset
    // dialog, hotkey dialog, overlay, notice, desktop cover.
    about_ = new AboutBox(session_->counter().frequency(), this);
    preset_ = new PresetDialog(this);
    hotkeyDialog_ = new HotkeyDialog(this);
    settingsDialog_ = new SettingsDialog(*session_, *preset_, *hotkeyDialog_,
                                         Autostart::ForSession(), ListComPorts(), this);
    lapWindow_ = new LapWindow(session_->laps(), settings_.i10, this);
    lapWindow_->onClear = [this] { session_->commands().ClearLapList(); };
    lapWindow_->onFocusClock = [this] { FocusStartStopButton(); };
    lapWindow_->onError = [this](const QString& text) { ShowInfoBox(text); };
    overlay_ = std::make_unique<Overlay>();
    overlay_->onKey = [this](QKeyEvent* event) { keyPressEvent(event); };
    overlay_->onMenu = [this](const QPoint& at) { digitsMenu_->popup(at); };
    overlay_->onDropped = [this] {
        // The hidden main window goes where the digits were dropped, without
        // pulling the overlay back to its old place.
        overlayDetached_ = true;
        move(overlay_->pos());
        overlayDetached_ = false;
    };
    notice_ = new NoticeDialog(this);
    notice_->onHelp = [this] { ShowHelp(); };
    cover_ = std::make_unique<DesktopCover>();
    cover_->onClicked = [this] { RaiseOwnWindows(); };
}

MainWindow::~MainWindow() {
    session_->Finish(Language::Name().toStdString());
    overlay_.reset();
    cover_.reset();
    // No window is left to show a box in: a failure goes to the log.
    fonts_.Unregister([this](const QString& text) {
        session_->log().LogEvent("%s", text.toLocal8Bit().constData());
    });
}

void MainWindow::FormCreate() {
    session_->LoadSettings();
    if (settings_.i19) PostAppMessage(kStayOnTop);
    SetLanguage(QString::fromStdString(session_->store().LoadLanguage()));
    digitsTransparentAction_->setChecked(settings_.i49);
    UpdateTransparencyCaption();
    session_->Start();
}

void MainWindow::TakeProfile(bool faceColours) {
    resize(settings_.i2, settings_.i1);
    move(settings_.i4, settings_.i3);
    if (faceColours) SetFaceColours(settings_.i5, settings_.i6);
    DirectionChanged(session_->engine().countUp());
}

void MainWindow::UseSkin(int skin) {
    temparix::ApplySkin(skin);
    // The menu ticks the skin in use, also the one the settings chose.
    for (QAction* a : skinGroup_->actions())
        a->setChecked(a->data().toInt() == temparix::CurrentSkin());
}

void MainWindow::FormShow() {
    UseSkin(settings_.i26);
    FitClockFont();
    session_->engine().RenderTime(session_->engine().state().currentSeconds);
    PostAppMessage(kTransparentMode);
    PostAppMessage(kShowNotice, 1);
    if (settings_.i71)
        SetNoiseControl(true);
    else
        NoiseSwitched();
    session_->commands().SetStartStopEnabled(session_->commands().IsReleased());
    clock_->label()->setColour(FromColorRef(settings_.i5));
    clock_->setBackground(FromColorRef(settings_.i6));
}

// --- controls ----------------------------------------------------------

void MainWindow::BuildUi() {
    auto* central = new QWidget(this);
    central->setObjectName(QStringLiteral("central"));
    setCentralWidget(central);
    setMinimumSize(130, 23);

    clock_ = new ClockBox(central);
    clock_->setContextMenuPolicy(Qt::CustomContextMenu);
    clock_->label()->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(clock_, &ClockBox::resized, this, [this] { FitClockFont(); });

    auto* startStop = new CaptionButton(central);
    startStop->onPress = [this] { session_->commands().StartStopButtonDown(); };
    startStopButton_ = startStop;
    startStopButton_->setObjectName(QStringLiteral("suiButton1"));
    auto* lap = new CaptionButton(central);
    lap->onPress = [this] { session_->commands().LapButtonDown(); };
    lapButton_ = lap;
    lapButton_->setObjectName(QStringLiteral("suiButton2"));
    resetButton_ = new CaptionButton(central);
    resetButton_->setObjectName(QStringLiteral("suiButton3"));
    connect(resetButton_, &QPushButton::clicked, this,
            [this] { session_->commands().ResetButtonClick(); });
    releaseButton_ = new CaptionButton(central);
    releaseButton_->setObjectName(QStringLiteral("suiButton4"));
    releaseButton_->hide();
    connect(releaseButton_, &QPushButton::clicked, this,
            [this] { session_->commands().suiButton4Click(); });

    upButton_ = new QRadioButton(QStringLiteral("+"), central);
    upButton_->setObjectName(QStringLiteral("suiRadioButton1"));
    downButton_ = new QRadioButton(QStringLiteral("-"), central);
    downButton_->setObjectName(QStringLiteral("suiRadioButton2"));
    for (QRadioButton* r : {upButton_, downButton_}) {
        QFont f = r->font();
        f.setBold(true);
        f.setPixelSize(13);
        r->setFont(f);
    }
    connect(upButton_, &QRadioButton::clicked, this,
            [this] { session_->engine().SetCountUp(true); });
    connect(downButton_, &QRadioButton::clicked, this,
            [this] { session_->engine().SetCountUp(false); });

    auto makeTool = [central](const char* name, QStyle::StandardPixmap icon) {
        auto* b = new QToolButton(central);
        b->setObjectName(QLatin1String(name));
        b->setAutoRaise(true);
        b->setIcon(b->style()->standardIcon(icon));
        b->setIconSize(QSize(22, 22));
        b->setFocusPolicy(Qt::NoFocus);
        return b;
    };
    noiseOffButton_ = makeTool("SpeedButton1", QStyle::SP_MediaVolume);
    noiseOnButton_ = makeTool("SpeedButton2", QStyle::SP_MediaVolumeMuted);
    soundStopButton_ = makeTool("SpeedButton3", QStyle::SP_MediaStop);
    noiseOffButton_->setIcon(DrawAudioIcon(AudioIcon::Microphone));
    noiseOnButton_->setIcon(DrawAudioIcon(AudioIcon::MicrophoneOff));
    soundStopButton_->setIcon(DrawAudioIcon(AudioIcon::StopSound));
    soundStopButton_->hide();
    connect(noiseOffButton_, &QToolButton::clicked, this, [this] { SetNoiseControl(false); });
    connect(noiseOnButton_, &QToolButton::clicked, this, [this] { SetNoiseControl(true); });
    connect(soundStopButton_, &QToolButton::clicked, this, [this] { session_->StopSound(); });

    // Keys reach the key router whichever control has the focus.
    for (QWidget* w : std::initializer_list<QWidget*>{startStopButton_, lapButton_, resetButton_,
                                                      releaseButton_, upButton_, downButton_})
        w->installEventFilter(this);

    BuildMenus();
    connect(clock_, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& p) { digitsMenu_->popup(clock_->mapToGlobal(p)); });
    connect(clock_->label(), &QWidget::customContextMenuRequested, this,
            [this](const QPoint& p) { digitsMenu_->popup(clock_->label()->mapToGlobal(p)); });
    Retranslate();
    resize(kDesignWidth, kDesignHeight + menuBar()->sizeHint().height());
}

void MainWindow::BuildMenus() {
    QMenuBar* bar = menuBar();
    fileMenu_ = bar->addMenu(QString());
    quitAction_ = fileMenu_->addAction(QString(), this, [this] { close(); });
    quitAction_->setObjectName(QStringLiteral("Beenden1"));
    quitAction_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));

    editMenu_ = bar->addMenu(QString());
    copyAction_ =
        editMenu_->addAction(QString(), this, [this] { session_->CopyTimeToClipboard(); });
    copyAction_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_C));

    toolsMenu_ = bar->addMenu(QString());
    settingsAction_ = toolsMenu_->addAction(QString(), this, [this] { OpenSettingsDialog(); });
    languageMenu_ = toolsMenu_->addMenu(QString());
    auto* languages = new QActionGroup(this);
    germanAction_ = languageMenu_->addAction(QStringLiteral("Deutsch"));
    englishAction_ = languageMenu_->addAction(QStringLiteral("English"));
    for (QAction* a : {germanAction_, englishAction_}) {
        a->setCheckable(true);
        languages->addAction(a);
    }
    connect(germanAction_, &QAction::triggered, this, [this] { SetLanguage("deutsch"); });
    connect(englishAction_, &QAction::triggered, this, [this] { SetLanguage("english"); });
    skinMenu_ = toolsMenu_->addMenu(QString());
    skinGroup_ = new QActionGroup(this);
    for (int skin = 1; skin <= kSkinCount; ++skin) {
        QAction* a = skinMenu_->addAction(SkinName(skin));
        a->setCheckable(true);
        a->setData(skin);
        skinGroup_->addAction(a);
        connect(a, &QAction::triggered, this, [this, skin] {
            settings_.i26 = skin;
            UseSkin(skin);
        });
    }
    transparencyAction_ = toolsMenu_->addAction(QString(), this, [this] {
        session_->log().LogEvent("Toggle Transparency");
        ToggleTransparency();
    });
    transparencyAction_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_T));

    helpMenu_ = bar->addMenu(QString());
    helpAction_ = helpMenu_->addAction(QString(), this, [this] { ShowHelp(); });
    helpAction_->setShortcut(QKeySequence(Qt::Key_F1));
    forumAction_ = helpMenu_->addAction(QString(), this, [this] { OpenForum(); });
    forumAction_->setShortcut(QKeySequence(Qt::Key_F5));
    updateAction_ = helpMenu_->addAction(QString(), this, [this] { session_->CheckForUpdate(); });
    infoAction_ = helpMenu_->addAction(QString(), this, [this] { ShowAbout(); });

    digitsMenu_ = new QMenu(this);
    digitsMenu_->setObjectName(QStringLiteral("PopupMenu1"));
    digitsSettingsAction_ =
        digitsMenu_->addAction(QString(), this, [this] { OpenSettingsDialog(); });
    digitsCopyAction_ =
        digitsMenu_->addAction(QString(), this, [this] { session_->CopyTimeToClipboard(); });
    digitsCopyAction_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_C));
    digitsCopyAction_->setShortcutContext(Qt::WidgetShortcut);  // the menu bar's Ctrl+C serves
    digitsTransparentAction_ = digitsMenu_->addAction(QString(), this, [this] {
        session_->log().LogEvent("Toggle Transparency");
        ToggleTransparency();
    });
    digitsTransparentAction_->setCheckable(true);
}

void MainWindow::Retranslate() {
    fileMenu_->setTitle(tr("&Datei"));
    quitAction_->setText(tr("&Beenden"));
    editMenu_->setTitle(tr("&Bearbeiten"));
    copyAction_->setText(tr("&Kopieren"));
    toolsMenu_->setTitle(tr("&Extras"));
    settingsAction_->setText(tr("&Einstellungen"));
    languageMenu_->setTitle(tr("Sprache"));
    skinMenu_->setTitle(tr("Oberfläche"));
    transparencyAction_->setText(tr("Transparenz ein/aus"));
    helpMenu_->setTitle(tr("&?"));
    helpAction_->setText(tr("Hilfe"));
    forumAction_->setText(tr("Internet-Forum"));
    updateAction_->setText(tr("Neue Version suchen"));
    infoAction_->setText(tr("&Info"));
    digitsSettingsAction_->setText(tr("Einstellungen"));
    digitsCopyAction_->setText(tr("Kopieren"));

    startStopButton_->setText(
        QString::fromLatin1(session_ ? session_->commands().startStopCaption() : "Start"));
    lapButton_->setText(tr("Zwischenzeit"));
    resetButton_->setText(tr("Reset"));
    releaseButton_->setText(session_ ? tr(session_->commands().releaseCaption()) : tr("Freigeben"));
    upButton_->setToolTip(tr("Vorwärts zählen"));
    downButton_->setToolTip(tr("Rückwärts zählen"));
    noiseOffButton_->setToolTip(tr("Geräusch-Steuerung Aus"));
    noiseOnButton_->setToolTip(tr("Geräusch-Steuerung Ein"));
    soundStopButton_->setToolTip(tr("Medienwiedergabe auschalten"));
    if (session_) UpdateTransparencyCaption();
}

void MainWindow::LayOut() {
    QWidget* c = centralWidget();
    const int W = c->width();
    const int H = c->height();
    // Anchored left/top/right/bottom, left/bottom, right/bottom, or bottom
    // with the horizontal place kept in proportion.
    clock_->setGeometry(7, 7, W - (kDesignWidth - 515), H - (kDesignHeight - 206));
    auto bottom = [H](int designTop) { return H - (kDesignHeight - designTop); };
    auto proportional = [W](int designLeft, int width) {
        return (2 * designLeft + width) * W / (2 * kDesignWidth) - width / 2;
    };
    startStopButton_->setGeometry(8, bottom(224), 80, 27);
    upButton_->setGeometry(92, bottom(219), 29, 20);
    downButton_->setGeometry(92, bottom(236), 26, 20);
    noiseOffButton_->setGeometry(127, bottom(223), 29, 29);
    noiseOnButton_->setGeometry(127, bottom(223), 29, 29);
    soundStopButton_->setGeometry(162, bottom(223), 29, 29);
    lapButton_->setGeometry(proportional(220, 80), bottom(224), 80, 27);
    releaseButton_->setGeometry(proportional(332, 80), bottom(224), 80, 27);
    resetButton_->setGeometry(W - (kDesignWidth - 442), bottom(224), 80, 27);
}

void MainWindow::UpdateCaption() {
    caption_ = QStringLiteral("Temparix ") + QLatin1String(kVersionText);
    if (!session_->profileSuffix().empty())
        caption_ += QStringLiteral(" - Profil <") +
                    QString::fromStdString(session_->profileSuffix()) + QStringLiteral("> ");
    if (!session_->engine().state().taskbarShowsTime) setWindowTitle(caption_);
}

void MainWindow::SetLanguage(const QString& name) {
    Language::Set(name);
    germanAction_->setChecked(Language::IsGerman());
    englishAction_->setChecked(!Language::IsGerman());
    Retranslate();  // a missing translation sends no change event
}

void MainWindow::UpdateTransparencyCaption() {
    digitsTransparentAction_->setText(Tr("Transparenz") + QLatin1Char(' ') +
                                      (settings_.i49 ? Tr("Off") : Tr("On")));
}

void MainWindow::SetNoiseControl(bool on) {
    settings_.i71 = on;
    NoiseSwitched();
    settingsDialog_->SetNoiseBox(on);
}

void MainWindow::NoiseSwitched() {
    noiseOffButton_->setVisible(settings_.i71);
    noiseOnButton_->setVisible(!settings_.i71);
}

// --- events --------------------------------------------------------------

void MainWindow::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    if (!event->spontaneous()) FormShow();  // a restore from the task bar is no new show
}

void MainWindow::closeEvent(QCloseEvent* event) {
    if (settings_.i71) {
        event->ignore();
        ShowInfo("Bitte zuerst die Geräusch-Steuerung deaktivieren!");
        return;
    }
    const AutomationServer* automation = session_->automation();
    if (automation && automation->clientCount() > 0 &&
        Dialogs::AskWarning(
            this, QStringLiteral("Warnung des COM-Servers"),
            QStringLiteral(
                "Diese Anwendung enthält noch aktive COM-Objekte.Mindestens ein Client "
                "verweist noch auf diese Objekte,so dass manuelles Schließen dieser "
                "Anwendung dazu führen könnte, dass die Client-Anwendungen nicht korrekt "
                "funktionieren.\r\n\r\nSind Sie sicher, dass Sie diese Anwendung "
                "schließen möchten?")) != Dialogs::Yes) {
        event->ignore();
        return;
    }
    session_->SaveSettingsNow();
    session_->ClosePort();
    session_->log().LogEvent("Form1 closed.");
    event->accept();
    // Closing the main window ends the program, whatever else is open.
    overlay_->hide();
    cover_->hide();
    QCoreApplication::exit(0);
}

ViewGeometry MainWindow::NormalGeometry() const {
    const bool aside = isMinimized() || isMaximized();
    const QRect normal = aside ? normalGeometry() : geometry();
    return {aside ? normal.top() : y(), aside ? normal.left() : x(), normal.width(),
            normal.height()};
}

void MainWindow::keyPressEvent(QKeyEvent* event) {
    if (event->isAutoRepeat()) return;  // one command per press
    session_->commands().RouteKey(VirtualKeyOf(*event), KeyModifiersOf(*event));
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        // Tab keeps moving the focus; every other key is the router's.
        if (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab)
            return QMainWindow::eventFilter(watched, event);
        if (!key->isAutoRepeat())
            session_->commands().RouteKey(VirtualKeyOf(*key), KeyModifiersOf(*key));
        return true;
    }
    if (event->type() == QEvent::KeyRelease) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() != Qt::Key_Tab && key->key() != Qt::Key_Backtab) return true;
    }
    return QMainWindow::eventFilter(watched, event);
}

void MainWindow::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    LayOut();
    DockCompanions();
    session_->commands().UpdateReleaseButton(frameGeometry().width());
}

void MainWindow::moveEvent(QMoveEvent* event) {
    QMainWindow::moveEvent(event);
    DockCompanions();
}

void MainWindow::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::LanguageChange && session_) {
        Retranslate();
    } else if (event->type() == QEvent::WindowStateChange && session_) {
        ClockState& s = session_->engine().state();
        if (isMinimized() && !s.taskbarShowsTime) {
            s.taskbarShowsTime = true;
            session_->engine().RenderTime(s.currentSeconds);
            session_->engine().Timer2Timer();
        } else if (!isMinimized() && s.taskbarShowsTime) {
            s.taskbarShowsTime = false;
            setWindowTitle(caption_);
        }
    }
}

void MainWindow::PostAppMessage(int number, int wParam, const QString& text) {
    QCoreApplication::postEvent(this, new AppMessageEvent(number, wParam, text));
}

void MainWindow::customEvent(QEvent* event) {
    if (event->type() != AppMessageEvent::Type()) return;
    const auto* m = static_cast<AppMessageEvent*>(event);
    switch (m->number) {
        case kRestoreWindow:
            RestoreFromOutside();
            break;
        case kCaptionStep:
            UpdateCaption();
            if (settings_.i56 != 0) PostAppMessage(kDesktopCover, settings_.i56);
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

int MainWindow::PositionQuery(int which) const {
    if (which == 1) return y();
    if (which == 2) return x();
    return -1;
}

void MainWindow::RestoreFromOutside() {
    show();
    overlay_->hide();
    setWindowState((windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
    raise();
    activateWindow();
}

// --- what the clock and the commands ask -----------------------------------

// The overlay's digits mirror the main digits; a hidden overlay takes them
// over when it shows (ShowOverlay), so the tick does no work for it then.
void MainWindow::SetClockText(const char* text) {
    const QString t = QString::fromLatin1(text);
    clock_->label()->setText(t);
    if (overlay_ && overlay_->isVisible()) overlay_->label()->setText(t);
}

void MainWindow::FitClockFont() {
    if (clock_->Fit(QString::fromStdString(settings_.i32), settings_.i33) && overlay_ &&
        overlay_->isVisible())
        overlay_->label()->setClockFont(clock_->label()->clockFont());
}

void MainWindow::SetDigitColour(int32_t colour) {
    clock_->label()->setColour(FromColorRef(colour));
    if (overlay_ && overlay_->isVisible()) overlay_->label()->setColour(FromColorRef(colour));
}

void MainWindow::RepaintClockNow() {
    clock_->label()->repaint();
    if (overlay_ && overlay_->isVisible()) overlay_->label()->repaint();
}

void MainWindow::SetApplicationTitle(const char* text) {
    setWindowTitle(QString::fromLatin1(text));
}

void MainWindow::DirectionChanged(bool up) {
    upButton_->setChecked(up);
    downButton_->setChecked(!up);
}

void MainWindow::ButtonsChanged() {
    const Commands& c = session_->commands();
    const CommandButtons& b = c.buttons();
    startStopButton_->setText(QString::fromLatin1(c.startStopCaption()));
    startStopButton_->setEnabled(b.startStopEnabled);
    lapButton_->setEnabled(b.lapEnabled);
    releaseButton_->setVisible(b.releaseVisible);
    releaseButton_->setText(tr(c.releaseCaption()));
}

void MainWindow::FocusStartStopButton() {
    if (startStopButton_->isEnabled()) startStopButton_->setFocus();
}

// Help lands on the section on handling the clock, the one the notice
// points to; the contents stand just above it.
void MainWindow::ShowHelp() {
    ShowHelpAt(Language::IsGerman() ? QStringLiteral("bedienung") : QStringLiteral("handling"));
}

void MainWindow::ShowHelpAt(const QString& section) {
    // The manual of the active language beside the program; a missing page
    // or browser is no error worth a box, but the log says what was asked for.
    const QString page = programDir_ + QLatin1Char('/') + Tr("Temparix.chm");
    QUrl url = QUrl::fromLocalFile(page);
    if (!section.isEmpty()) url.setFragment(section);
    if (!QFileInfo::exists(page)) {
        session_->log().LogEvent("Help: no file %s", page.toUtf8().constData());
    } else if (!Dialogs::OpenUrl(url)) {
        session_->log().LogEvent("Help: nothing opens %s", url.toString().toUtf8().constData());
    }
}

void MainWindow::OpenForum() {
    if (!Dialogs::OpenUrl(QUrl(QString::fromLatin1(kForumAddress))))
        Dialogs::ShowError(this, QStringLiteral("Fehler"), QStringLiteral("Error ShellExecuteEx"));
}

void MainWindow::ToggleTransparency() {
    settings_.i49 = !settings_.i49;
    digitsTransparentAction_->setChecked(settings_.i49);
    UpdateTransparencyCaption();
    ApplyTransparentMode();
}

void MainWindow::ApplyTransparentMode() {
    if (settings_.i49) {
        hide();
        ShowOverlay();
    } else {
        show();
        overlay_->hide();
    }
}

void MainWindow::ShowOverlay() {
    DockCompanions();
    overlay_->SetStayOnTop(settings_.i19);
    overlay_->label()->setColour(clock_->label()->colour());
    overlay_->label()->setClockFont(clock_->label()->clockFont());
    overlay_->label()->setText(clock_->label()->text());
    overlay_->show();
    overlay_->resize(frameGeometry().size());
    overlay_->activateWindow();
}

void MainWindow::BringClockIntoView(bool transparent) {
    digitsTransparentAction_->setChecked(transparent);
    if (transparent) {
        ShowOverlay();
        hide();
    } else {
        overlay_->hide();
        show();
    }
}

void MainWindow::BringToForeground() {
    QWidget* front = settings_.i49 ? static_cast<QWidget*>(overlay_.get()) : this;
    if (front->isMinimized()) front->setWindowState(front->windowState() & ~Qt::WindowMinimized);
    front->raise();
    front->activateWindow();
}

bool MainWindow::LapWindowVisible() const {
    return lapWindow_ && lapWindow_->isVisible();
}

void MainWindow::ShowLapWindow() {
    if (!lapWindow_) return;  // still being made: the lap list keeps the lap
    lapWindow_->Refresh();
    lapWindow_->show();
}

void MainWindow::LapListChanged() {
    if (lapWindow_) lapWindow_->Refresh();
}

bool MainWindow::ShowPresetDialog(PresetTime& time) {
    return preset_->Pick(time);
}

void MainWindow::ShowNotice(int bit) {
    const QString text = bit == 1 ? Tr("T6") : QString();
    if (settings_.i50 & bit) return;
    if (notice_->ShowNotice(text)) settings_.i50 |= bit;
    overlay_->update();
}

void MainWindow::ShowAbout() {
    session_->commands().modalOpen = true;
    about_->ShowAbout();
    session_->commands().modalOpen = false;
}

void MainWindow::ShowDesktopCover(int on) {
    settingsDialog_->ShowCoverChoice(settings_.i56, QString::fromStdString(settings_.i61));
    if (!on) {
        cover_->hide();
        return;
    }
    if (settings_.i56 == 1) {
        cover_->SetColour(FromColorRef(settings_.i57));
        cover_->ShowColour();
    } else if (settings_.i56 == 2) {
        QString error;
        if (!cover_->SetPicture(QString::fromStdString(settings_.i61), &error)) {
            ShowInfoBox(error);
            return;
        }
    }
    cover_->show();
    RaiseOwnWindows();
}

void MainWindow::RaiseOwnWindows() {
    if (isVisible()) raise();
    if (overlay_->isVisible()) overlay_->raise();
    if (lapWindow_->isVisible()) lapWindow_->raise();
}

bool MainWindow::StaysOnTop() const {
    return temparix::StaysOnTop(*this);
}

void MainWindow::SetStayOnTop(bool on) {
    SetStaysOnTop(*this, on);
}

void MainWindow::DockCompanions() {
    const QRect frame = frameGeometry();
    if (lapWindow_) lapWindow_->move(frame.left(), frame.top() + frame.height() - 1);
    if (overlay_ && !overlayDetached_) overlay_->move(frame.topLeft());
}

void MainWindow::ShowInfoBox(const QString& text) {
    Dialogs::ShowMessageText(this, text, session_ ? &session_->commands().modalOpen : nullptr);
}

void MainWindow::ShowInfo(const std::string& text) {
    ShowInfoBox(QString::fromStdString(text));
}

void MainWindow::ShowError(const std::string& text) {
    Dialogs::ShowError(this, QStringLiteral("Error"), QString::fromStdString(text));
}

bool MainWindow::OpenInDesktop(const std::string& path) {
    return Dialogs::OpenUrl(QUrl::fromLocalFile(QString::fromStdString(path)));
}

void MainWindow::OpenSettingsDialog() {
    session_->SettingsDialogOpening();
    if (StaysOnTop()) SetStayOnTop(false);
    settingsDialog_->Open();
    if (settings_.i19 && !StaysOnTop()) SetStayOnTop(true);
    if (!settings_.i19 && StaysOnTop()) SetStayOnTop(false);
    session_->SettingsDialogClosed();
}

// --- what the settings dialog asks ------------------------------------------

void MainWindow::SetFaceColours(int32_t digits, int32_t background) {
    SetDigitColour(digits);
    clock_->setBackground(FromColorRef(background));
    if (overlay_) overlay_->label()->setColour(FromColorRef(digits));
}

std::string MainWindow::ShownDigits() const {
    return clock_->label()->text().toStdString();
}

void MainWindow::SoundStopVisible(bool on) {
    soundStopButton_->setVisible(on);
}

int MainWindow::NoiseThreshold() const {
    return settingsDialog_->NoiseThreshold();
}

void MainWindow::ShowNoiseLevel(unsigned level, bool loud, bool stopped) {
    settingsDialog_->ShowNoiseLevel(level, loud, stopped);
}

int MainWindow::CurrentSkin() const {
    return temparix::CurrentSkin();
}

}  // namespace temparix

namespace temparix {

void MainWindow::UpdateCheckBusy(bool busy) {
    updateAction_->setEnabled(!busy);
}

void MainWindow::UpToDate() {
    ShowInfoBox(Tr("Es gibt zur Zeit keine aktuellere Version."));
}

void MainWindow::UpdateFailed(const std::string& reason) {
    ShowInfoBox(tr("Fehler: %1").arg(QString::fromStdString(reason)));
}

void MainWindow::OfferNewerVersion(const std::string& version) {
    // The version goes in as text: nothing in it is read as a format.
    QString text = Tr("T5");
    const qsizetype at = text.indexOf(QLatin1String("%s"));
    if (at >= 0) text.replace(at, 2, QString::fromStdString(version));
    if (Dialogs::AskQuestion(this, text) != Dialogs::Yes) return;
    const std::string page = session_->UpdateServer() + "/download/";
    if (!Dialogs::OpenUrl(QUrl(QString::fromStdString(page))))
        Dialogs::ShowError(this, QStringLiteral("Error"), QStringLiteral("Error ShellExecuteEx"));
}

}  // namespace temparix
