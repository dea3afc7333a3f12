/*
 * Builds the clock face and its controls as children of one widget and turns what the user does
 * with them into calls of the owner's callbacks. No stopwatch state is kept here: a press goes out
 * through actions_, and the owner sends the result back through the Show functions and
 * Retranslate. The constructor leaves most controls without captions and places none of them, so
 * Retranslate and LayOut have to run before the panel is usable, and LayOut again after each
 * change of size. Key presses on the focused buttons take a separate path through the event
 * filter.
 */
#include "ui/controlpanel.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QToolButton>

#include "clock/commands.h"
#include "ui/audioicons.h"
#include "ui/captionbutton.h"
#include "ui/clockface.h"

namespace temparix {

ControlPanel::ControlPanel(Actions actions, QWidget* parent)
    : QWidget(parent), actions_(std::move(actions)) {
    setObjectName(QStringLiteral("central"));
    clock = new ClockBox(this);
    clock->setContextMenuPolicy(Qt::CustomContextMenu);
    clock->label()->setContextMenuPolicy(Qt::CustomContextMenu);
    // The signal gives the point in the coordinates of the widget that sent it. Box and label
    // therefore each need their own connection and their own mapToGlobal; mapping the label's
    // point through the box would shift the menu by the label's offset.
    connect(clock, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& p) { actions_.digitsMenu(clock->mapToGlobal(p)); });
    connect(clock->label(), &QWidget::customContextMenuRequested, this,
            [this](const QPoint& p) { actions_.digitsMenu(clock->label()->mapToGlobal(p)); });

    auto* startStop = new CaptionButton(this);
    startStop->onPress = [this] { actions_.startStopDown(); };
    startStopButton = startStop;
    startStopButton->setObjectName(QStringLiteral("suiButton1"));
    auto* lap = new CaptionButton(this);
    lap->onPress = [this] { actions_.lapDown(); };
    lapButton = lap;
    lapButton->setObjectName(QStringLiteral("suiButton2"));
    auto* reset = new CaptionButton(this);
    resetButton = reset;
    resetButton->setObjectName(QStringLiteral("suiButton3"));
    // With the mouse, clicked comes when the button is let go over the control, so sliding off it
    // before letting go cancels a reset. Release works the same way, while the two buttons above
    // report through onPress.
    connect(resetButton, &QPushButton::clicked, this, [this] { actions_.reset(); });
    auto* release = new CaptionButton(this);
    releaseButton = release;
    releaseButton->setObjectName(QStringLiteral("suiButton4"));
    releaseButton->hide();
    connect(releaseButton, &QPushButton::clicked, this, [this] { actions_.release(); });
    // Each button gets the whole row, itself and the hidden release button included.
    const std::vector<CaptionButton*> row{startStop, lap, reset, release};
    for (CaptionButton* b : row) b->SetPeers(row);

    upButton = new QRadioButton(QStringLiteral("+"), this);
    upButton->setObjectName(QStringLiteral("suiRadioButton1"));
    downButton = new QRadioButton(QStringLiteral("-"), this);
    downButton->setObjectName(QStringLiteral("suiRadioButton2"));
    for (QRadioButton* r : {upButton, downButton}) {
        QFont f = r->font();
        f.setBold(true);
        f.setPixelSize(13);
        r->setFont(f);
    }
    // Connected to clicked, not toggled: setChecked in ShowDirection emits toggled but not
    // clicked, so showing a direction does not come back as a request to change it.
    connect(upButton, &QRadioButton::clicked, this, [this] { actions_.countUp(true); });
    connect(downButton, &QRadioButton::clicked, this, [this] { actions_.countUp(false); });

    auto makeTool = [this](const char* name, AudioIcon icon) {
        auto* b = new QToolButton(this);
        b->setObjectName(QLatin1String(name));
        b->setAutoRaise(true);
        b->setIcon(DrawAudioIcon(icon));
        b->setIconSize(QSize(22, 22));
        // Without focus a click here leaves the keyboard with the control that had it, which is
        // also why these buttons need no event filter below.
        b->setFocusPolicy(Qt::NoFocus);
        return b;
    };
    // The icon shows the present state and the click asks for the opposite one: the plain
    // microphone stands for a running control and sends false.
    noiseOffButton = makeTool("SpeedButton1", AudioIcon::Microphone);
    noiseOnButton = makeTool("SpeedButton2", AudioIcon::MicrophoneOff);
    soundStopButton = makeTool("SpeedButton3", AudioIcon::StopSound);
    soundStopButton->hide();
    connect(noiseOffButton, &QToolButton::clicked, this, [this] { actions_.noiseControl(false); });
    connect(noiseOnButton, &QToolButton::clicked, this, [this] { actions_.noiseControl(true); });
    connect(soundStopButton, &QToolButton::clicked, this, [this] { actions_.stopSound(); });
    // Keys reach the key router whichever control has the focus.
    for (QWidget* w : std::initializer_list<QWidget*>{startStopButton, lapButton, resetButton,
                                                      releaseButton, upButton, downButton})
        w->installEventFilter(this);
}

// Returning true keeps the key from the button. Holding Space thus calls key once for the first
// press; the repeats and the release are swallowed, so the focused button does not click as well.
bool ControlPanel::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease)
        return QWidget::eventFilter(watched, event);
    auto* key = static_cast<QKeyEvent*>(event);
    // Tab keeps moving the focus; every other key is the router's.
    if (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab)
        return QWidget::eventFilter(watched, event);
    if (event->type() == QEvent::KeyPress && !key->isAutoRepeat()) actions_.key(*key);
    return true;
}

// tr looks the texts up at the time of the call, so this has to run again after a change of
// language.
void ControlPanel::Retranslate(const QString& startStop, const QString& release) {
    startStopButton->setText(startStop);
    lapButton->setText(tr("Zwischenzeit"));
    resetButton->setText(tr("Reset"));
    releaseButton->setText(release);
    upButton->setToolTip(tr("Vorwärts zählen"));
    downButton->setToolTip(tr("Rückwärts zählen"));
    noiseOffButton->setToolTip(tr("Geräusch-Steuerung Aus"));
    noiseOnButton->setToolTip(tr("Geräusch-Steuerung Ein"));
    soundStopButton->setToolTip(tr("Medienwiedergabe auschalten"));
}

// The two are exclusive siblings, and Qt ignores unchecking the checked one of such a group. Going
// from up to down, the first call therefore does nothing and the second, checking down, also
// clears up.
void ControlPanel::ShowDirection(bool up) {
    upButton->setChecked(up);
    downButton->setChecked(!up);
}

void ControlPanel::ShowButtons(const QString& startStop, const CommandButtons& state,
                               const QString& release) {
    startStopButton->setText(startStop);
    startStopButton->setEnabled(state.startStopEnabled);
    lapButton->setEnabled(state.lapEnabled);
    releaseButton->setVisible(state.releaseVisible);
    releaseButton->setText(release);
}

void ControlPanel::FocusStartStop() {
    if (startStopButton->isEnabled()) startStopButton->setFocus();
}

void ControlPanel::ShowSoundStop(bool on) {
    soundStopButton->setVisible(on);
}

// The two buttons share one place in LayOut, so exactly one of them may be visible.
void ControlPanel::ShowNoiseControl(bool on) {
    noiseOffButton->setVisible(on);
    noiseOnButton->setVisible(!on);
}

void ControlPanel::LayOut() {
    const int W = width();
    const int H = height();
    // Anchored left/top/right/bottom, left/bottom, right/bottom, or bottom
    // with the horizontal place kept in proportion.
    clock->setGeometry(7, 7, W - (kDesignWidth - 515), H - (kDesignHeight - 206));
    // Keeps the distance to the lower edge: bottom(224) is 224 at the design height of 262 and 324
    // at a height of 362.
    auto bottom = [H](int designTop) { return H - (kDesignHeight - designTop); };
    // Scales the centre of the control, not its left edge, and keeps its width. For (220, 80) the
    // centre is 260: a width of 530 gives 220, a width of 1060 gives 520 - 40 = 480. Multiplying
    // by W before the division keeps the rounding loss below one pixel.
    auto proportional = [W](int designLeft, int width) {
        return (2 * designLeft + width) * W / (2 * kDesignWidth) - width / 2;
    };
    startStopButton->setGeometry(8, bottom(224), 80, 27);
    upButton->setGeometry(92, bottom(219), 29, 20);
    downButton->setGeometry(92, bottom(236), 26, 20);
    noiseOffButton->setGeometry(127, bottom(223), 29, 29);
    noiseOnButton->setGeometry(127, bottom(223), 29, 29);
    soundStopButton->setGeometry(162, bottom(223), 29, 29);
    lapButton->setGeometry(proportional(220, 80), bottom(224), 80, 27);
    releaseButton->setGeometry(proportional(332, 80), bottom(224), 80, 27);
    resetButton->setGeometry(W - (kDesignWidth - 442), bottom(224), 80, 27);
}

}  // namespace temparix
