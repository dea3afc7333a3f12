#include "ui/settings/settingsdialog.h"

#include <QCloseEvent>
#include <QDateEdit>
#include <QDateTime>
#include <QFontComboBox>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLocale>
#include <QProgressBar>
#include <QScreen>
#include <QSlider>
#include <QStackedWidget>
#include <QTimeEdit>
#include <QTimer>
#include <QTreeWidget>
#include <cmath>

#include "clock/countdown.h"
#include "inputs/hotkeytext.h"
#include "session/language.h"
#include "session/settingshost.h"
#include "ui/clockface.h"
#include "ui/dialogs.h"
#include "ui/hotkeydialog.h"
#include "ui/presetdialog.h"
#include "ui/settings/autostart.h"
#include "ui/settings/noisepage.h"
#include "ui/settings/otherspage.h"
#include "ui/settings/pagekit.h"
#include "ui/settings/profilespage.h"
#include "ui/settings/targetday.h"

namespace temparix {
namespace {

int32_t ColorRefOf(const QColor& c) {
    return c.red() | (c.green() << 8) | (c.blue() << 16);
}

// The tree's nodes: the root shows the first page.
struct Node {
    const char* text;
    int page;
};
constexpr Node kRoot{QT_TRANSLATE_NOOP("Settings", "Einstellungen"), 1};
constexpr Node kNodes[10] = {
    {QT_TRANSLATE_NOOP("Settings", "Oberfläche"), 1},
    {QT_TRANSLATE_NOOP("Settings", "Anzeige"), 2},
    {QT_TRANSLATE_NOOP("Settings", "Aktionen"), 3},
    {QT_TRANSLATE_NOOP("Settings", "Hotkeys"), 4},
    {QT_TRANSLATE_NOOP("Settings", "Autostart"), 5},
    {QT_TRANSLATE_NOOP("Settings", "Serielles Interface"), 6},
    {QT_TRANSLATE_NOOP("Settings", "PlugIn DLL"), 7},
    {QT_TRANSLATE_NOOP("Settings", "Geräusch-Steuerung"), 8},
    {QT_TRANSLATE_NOOP("Settings", "Profile"), 9},
    {QT_TRANSLATE_NOOP("Settings", "Sonstiges"), 10},
};

// The hotkey pairs in the settings, by field.
struct HotkeyPair {
    int32_t Settings::*key;
    int32_t Settings::*modifiers;
};
constexpr HotkeyPair kPairs[SettingsDialog::kHotkeyCount] = {
    {&Settings::startStopHotkey, &Settings::startStopHotkeyModifiers},
    {&Settings::sendKey, &Settings::sendKeyModifiers},
    {&Settings::resetHotkey, &Settings::resetHotkeyModifiers},
    {&Settings::lapHotkey, &Settings::lapHotkeyModifiers},
    {&Settings::transparencyHotkey, &Settings::transparencyHotkeyModifiers},
    {&Settings::copyHotkey, &Settings::copyHotkeyModifiers},
};

}  // namespace

SettingsDialog::SettingsDialog(SettingsHost& host, PresetDialog& preset, HotkeyDialog& hotkeys,
                               std::unique_ptr<Autostart> autostart, std::vector<std::string> ports,
                               QWidget* owner)
    : QDialog(owner),
      host_(host),
      preset_(preset),
      hotkeyDialog_(hotkeys),
      autostart_(std::move(autostart)) {
    setObjectName(QStringLiteral("Form3"));
    setModal(true);
    setFixedSize(671, 549);
    // Action, start, blink and stop time.
    const std::array<std::array<int32_t Settings::*, 4>, 4> parts = {{
        {&Settings::actionHours, &Settings::actionMinutes, &Settings::actionSeconds,
         &Settings::actionHundredths},
        {&Settings::autostartHours, &Settings::autostartMinutes, &Settings::autostartSeconds,
         &Settings::autostartHundredths},
        {&Settings::blinkHours, &Settings::blinkMinutes, &Settings::blinkSeconds,
         &Settings::blinkHundredths},
        {&Settings::stopHours, &Settings::stopMinutes, &Settings::stopSeconds,
         &Settings::stopHundredths},
    }};
    for (size_t i = 0; i < 4; ++i)
        for (size_t p = 0; p < 4; ++p) times_[i].parts[p] = parts[i][p];

    auto* selection = new QGroupBox(this);
    selection->setObjectName(QStringLiteral("suiGroupBox1"));
    Say(selection, QT_TRANSLATE_NOOP("Settings", "Auswahl..."));
    selection->setGeometry(8, 8, 173, 460);
    tree_ = new QTreeWidget(selection);
    tree_->setObjectName(QStringLiteral("TreeView1"));
    tree_->header()->hide();
    tree_->setGeometry(6, 20, 161, 434);
    // The longest page name ("Geräusch-Steuerung") fits beside its branch.
    tree_->setIndentation(12);
    auto* root = new QTreeWidgetItem(tree_);
    root->setData(0, Qt::UserRole, kRoot.page);
    for (const Node& n : kNodes) (new QTreeWidgetItem(root))->setData(0, Qt::UserRole, n.page);

    // Creation: the pages on one area, controls filled, the first page shown.
    pages_ = new QStackedWidget(this);
    pages_->setGeometry(196, 8, 456, 460);
    for (auto build : {&SettingsPages::Surface, &SettingsPages::Precision, &SettingsPages::Actions,
                       &SettingsPages::Hotkeys, &SettingsPages::Autostart, &SettingsPages::Serial,
                       &SettingsPages::Adapter, &SettingsPages::Noise, &SettingsPages::Profiles,
                       &SettingsPages::Others})
        pages_->addWidget(build(*this));
    noisePage_ = static_cast<NoisePage*>(pages_->widget(kNoise - 1));
    othersPage_ = static_cast<OthersPage*>(pages_->widget(kOthers - 1));
    profilesPage_ = static_cast<ProfilesPage*>(pages_->widget(kProfiles - 1));
    for (const std::string& port : ports) c.port->addItem(QString::fromStdString(port));
    c.port->setCurrentIndex(-1);

    cancel_ = new QPushButton(this);
    cancel_->setObjectName(QStringLiteral("suiButton1"));
    Say(cancel_, QT_TRANSLATE_NOOP("Settings", "Abbrechen"));
    apply_ = new QPushButton(this);
    apply_->setObjectName(QStringLiteral("suiButton2"));
    Say(apply_, QT_TRANSLATE_NOOP("Settings", "Übernehmen"));
    close_ = new QPushButton(this);
    close_->setObjectName(QStringLiteral("suiButton3"));
    Say(close_, QT_TRANSLATE_NOOP("Settings", "Schließen"));
    cancel_->setGeometry(196, 496, 110, 30);
    apply_->setGeometry(369, 496, 110, 30);
    close_->setGeometry(542, 496, 110, 30);
    close_->setDefault(true);
    connect(cancel_, &QPushButton::clicked, this, &SettingsDialog::reject);
    connect(apply_, &QPushButton::clicked, this, &SettingsDialog::Apply);
    connect(close_, &QPushButton::clicked, this, [this] {
        if (apply_->isEnabled()) Apply();
        accept();
    });

    connect(tree_, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem* now, QTreeWidgetItem* before) {
                if (before) {
                    QFont f = before->font(0);
                    f.setBold(false);
                    before->setFont(0, f);
                }
                if (!now) return;
                QFont f = now->font(0);
                f.setBold(true);
                now->setFont(0, f);
                ShowPage(now->data(0, Qt::UserRole).toInt());
            });
    // The font preview, every tenth of a second while the dialog is open.
    fontPreviewTimer_ = new QTimer(this);
    fontPreviewTimer_->setInterval(100);
    connect(fontPreviewTimer_, &QTimer::timeout, this, [this] { FontPreviewTick(); });

    FillControls();
    tree_->expandAll();
    ShowPage(1);
    tree_->setCurrentItem(root->child(0));
    Retranslate();
}

SettingsDialog::~SettingsDialog() = default;

void SettingsDialog::Changed() {
    if (armed_) apply_->setEnabled(true);
}

int SettingsDialog::shownPage() const {
    return pages_->isVisible() || pages_->currentWidget() ? pages_->currentIndex() + 1 : 0;
}

void SettingsDialog::ShowPage(int page) {
    if (page < 1 || page > 10) {
        pages_->hide();
        return;
    }
    pages_->setCurrentIndex(page - 1);
    pages_->show();
}

void SettingsDialog::Retranslate() {
    SayAll(this);
    QTreeWidgetItem* root = tree_->topLevelItem(0);
    root->setText(0, Said(kRoot.text));
    for (int i = 0; i < 10; ++i) root->child(i)->setText(0, Said(kNodes[i].text));
    // The date reads in the program's language, not the system's.
    const QLocale locale = Language::Locale();
    c.targetDate->setLocale(locale);
    c.targetDate->setDisplayFormat(locale.dateFormat(QLocale::ShortFormat));
    c.targetTime->setLocale(locale);
    UpdateDialogCaption();
}

void SettingsDialog::changeEvent(QEvent* event) {
    QDialog::changeEvent(event);
    if (event->type() == QEvent::LanguageChange) Retranslate();
}

void SettingsDialog::UpdateDialogCaption() {
    setWindowTitle(QStringLiteral("Einstellungen - Profil <%1>")
                       .arg(QString::fromStdString(host_.profileSuffix())));
}

// --- filling ---------------------------------------------------------------

void SettingsDialog::FillControls() {
    armed_ = false;
    Settings& s = host_.settings();
    for (Binding& b : bindings_) {
        switch (b.kind) {
            case Binding::Box:
                static_cast<QAbstractButton*>(b.control)->setChecked(b.flag ? s.*b.flag
                                                                            : s.*b.dword != 0);
                break;
            case Binding::Index: {
                const int index = s.*b.dword - b.offset;
                if (auto* slider = qobject_cast<QSlider*>(b.control)) {
                    slider->setValue(index);
                } else {
                    auto* list = static_cast<QComboBox*>(b.control);
                    // A value without an entry selects nothing; Apply then keeps it.
                    list->setCurrentIndex(index >= 0 && index < list->count() ? index : -1);
                }
                break;
            }
            case Binding::Radio: {
                const int32_t v = b.flag ? (s.*b.flag ? 1 : 0) : s.*b.dword;
                int button = -1;
                if (b.buttonFor) {
                    button = b.buttonFor(v);
                } else {
                    for (size_t i = 0; i < b.values.size(); ++i)
                        if (b.values[i] == v) button = static_cast<int>(i);
                }
                // Nothing selected means nothing: an exclusive group cannot be cleared directly.
                for (QAbstractButton* r : b.radios) r->setAutoExclusive(false);
                for (int i = 0; i < b.radios.size(); ++i) b.radios[i]->setChecked(i == button);
                for (QAbstractButton* r : b.radios) r->setAutoExclusive(true);
                break;
            }
            case Binding::Colour:
                static_cast<ColourSwatch*>(b.control)->setColour(FromColorRef(s.*b.dword));
                break;
            case Binding::File:
                static_cast<QLineEdit*>(b.control)->setText(QString::fromStdString(s.*b.text));
                break;
        }
    }
    // A stored name the system lacks stays shown, and stored, until another is picked.
    const QString font = QString::fromStdString(s.digitFont);
    const int fontIndex = c.font->findText(font, Qt::MatchFixedString);
    if (fontIndex >= 0)
        c.font->setCurrentIndex(fontIndex);
    else
        c.font->setEditText(font);
    c.tenths->setEnabled(true);
    c.hundredths->setEnabled(c.tenths->isChecked());
    c.thousandths->setEnabled(c.hundredths->isChecked() && c.hundredths->isEnabled());
    UpdatePrecisionBoxes();
    c.autostart->setChecked(autostart_ && autostart_->IsOn());
    c.cover->setChecked(s.desktopCover != 0);
    coverMode_ = s.desktopCover;
    pickedPicture_.clear();
    ShowCoverChoice(s.desktopCover, QString::fromStdString(s.coverPicture));
    FillTarget();
    noisePage_->Load(s);
    // Ports: the stored one, or the first when none is stored; a port gone selects nothing.
    if (s.serialPort.empty())
        c.port->setCurrentIndex(c.port->count() > 0 ? 0 : -1);
    else
        c.port->setCurrentIndex(
            c.port->findText(QString::fromStdString(s.serialPort), Qt::MatchExactly));
    // The recording inputs are listed once the dialog is opened or the noise
    // control runs: listing them starts the sound system.
    if (filledOnce_ || s.noiseControl) noisePage_->ListInputs(s);
    filledOnce_ = true;
    // The box follows i71; a change starts or stops the recording.
    if (noisePage_->BoxTicked() != host_.Recording()) noisePage_->BoxClicked();
    UpdateEnabling();

    rememberedFont_ = s.digitFont;
    host_.SetWrapLimit(s.hourDigits);
    if (digitsChanged_) host_.ZeroTime();
    host_.RenderTime();
    host_.FitClockFont();
    armed_ = true;
}

void SettingsDialog::FillTarget() {
    const Settings& s = host_.settings();
    const double now = QDateTime::currentMSecsSinceEpoch() / 1000.0;
    const QDateTime present = QDateTime::currentDateTime();
    targetShowable_ = ShowableDay(s.countdownTarget);
    const QDateTime stored = targetShowable_ ? FromDayNumber(s.countdownTarget) : present;
    c.targetTime->setTime(stored.time());
    c.targetDate->setDate(targetShowable_ && s.countdownTarget >= LocalDayNumber(now)
                              ? stored.date()
                              : present.date());
    filledTarget_ = QDateTime(c.targetDate->date(), c.targetTime->time());
}

void SettingsDialog::UpdatePrecisionBoxes() {
    if (c.forty->isChecked()) {
        c.tenths->setChecked(true);
        c.hundredths->setChecked(true);
        c.thousandths->setChecked(false);
    }
    const bool decimal = c.decimal->isChecked();
    for (QCheckBox* b : {c.tenths, c.hundredths, c.thousandths}) b->setEnabled(decimal);
}

void SettingsDialog::UpdateEnabling() {
    c.port->setEnabled(c.serial->isChecked());
    c.up->setEnabled(c.startWith->isChecked());
    c.down->setEnabled(c.startWith->isChecked());
    c.targetDate->setEnabled(!c.daily->isChecked());
    c.excelStopMove->setEnabled(c.excelStop->isChecked());
    c.excelLapMove->setEnabled(c.excelLap->isChecked());
    c.excelNewLine->setEnabled(c.excelLap->isChecked());
}

void SettingsDialog::ShowCoverChoice(int mode, const QString& picture) {
    if (mode == 2) {
        c.thumbnail->setPixmap(QPixmap(picture));
        c.thumbnail->show();
        c.coverColour->hide();
    } else {
        c.thumbnail->hide();
        c.coverColour->show();
    }
}

void SettingsDialog::ShowTime(TimeCopy& copy) {
    copy.label->setText(QString::asprintf("%03d:%02d:%02d,%02d", copy.time.hours, copy.time.minutes,
                                          copy.time.seconds, copy.time.hundredths));
}

void SettingsDialog::ShowHotkeys() {
    const Settings& s = host_.settings();
    for (int i = 0; i < kHotkeyCount; ++i)
        c.hotkeyFields[i]->setText(
            QString::fromStdString(HotkeyText(s.*kPairs[i].key, s.*kPairs[i].modifiers)));
}

// --- showing and closing --------------------------------------------------

void SettingsDialog::Open() {
    Settings& s = host_.settings();
    digitsChanged_ = targetTouched_ = false;
    FillControls();
    armed_ = false;  // until the end of Showing, nothing the dialog sets counts
    c.sound->setReadOnly(false);
    c.program->setReadOnly(false);
    ShowHotkeys();
    static constexpr int kEntryOfSkin[6] = {-1, 2, 4, 1, 3, 0};
    c.skin->setCurrentIndex(s.skin >= 1 && s.skin <= 5 ? kEntryOfSkin[s.skin] : -1);
    skinChoice_ = s.skin;
    for (TimeCopy& t : times_) {
        t.time = {s.*t.parts[0], s.*t.parts[1], s.*t.parts[2], s.*t.parts[3]};
        ShowTime(t);
    }
    UpdateEnabling();
    apply_->setEnabled(false);
    Retranslate();
    tree_->setFocus();
    profilesPage_->Load(s);
    othersPage_->Load(s);
    fontPreviewTimer_->start();
    armed_ = true;
    UpdateDialogCaption();

    // Centred on the screen the owner is on.
    const QScreen* screen =
        parentWidget() ? parentWidget()->screen() : QGuiApplication::primaryScreen();
    if (screen) move(screen->availableGeometry().center() - QPoint(width() / 2, height() / 2));
    Dialogs::Exec(*this);
    Closing();
}

void SettingsDialog::Closing() {
    host_.StopMediaPlayer();
    Settings& s = host_.settings();
    const bool previewed = s.digitFont != rememberedFont_;
    s.digitFont = rememberedFont_;
    // A font previewed and not applied leaves the clock at once.
    if (previewed) host_.FitClockFont();
    fontPreviewTimer_->stop();
    armed_ = false;
}

bool SettingsDialog::previewRunning() const {
    return fontPreviewTimer_->isActive();
}

void SettingsDialog::FontPreviewTick() {
    // The dialog lives for the whole run: what it last previewed survives between openings.
    if (!lastPreviewed_) lastPreviewed_ = QString::fromStdString(rememberedFont_);
    const QString name = c.font->currentText();
    if (name == *lastPreviewed_) return;
    host_.settings().digitFont = name.toStdString();
    lastPreviewed_ = name;
    host_.FitClockFont();
}

// --- pickers ---------------------------------------------------------------

void SettingsDialog::PickColour(ColourSwatch* swatch, QColor start,
                                const std::function<void()>& then) {
    if (!Dialogs::PickColour(this, start)) return;
    swatch->setColour(start);
    Changed();
    if (then) then();
}

void SettingsDialog::PickFile(QLineEdit* field, const char* title, const QStringList& filters,
                              int selected, const std::function<void()>& then) {
    Dialogs::PickRequest request{Dialogs::PickRequest::File,
                                 title ? QString::fromUtf8(title) : QString(), filters, selected,
                                 field->text()};
    QString file;
    if (!Dialogs::PickFile(this, request, file)) return;
    field->setText(file);
    Changed();
    if (then) then();
}

void SettingsDialog::PickTime(TimeCopy& copy) {
    PresetTime time = copy.time;
    if (!preset_.Pick(time)) return;
    copy.time = time;
    ShowTime(copy);
    Changed();
}

void SettingsDialog::EditHotkey(Hotkey which) {
    Settings& s = host_.settings();
    const HotkeyPair pair = kPairs[which];
    hotkeyDialog_.dialogKey = s.*pair.key;
    hotkeyDialog_.dialogModifiers = s.*pair.modifiers;
    if (!hotkeyDialog_.Run()) return;
    Changed();
    s.*pair.key = hotkeyDialog_.dialogKey;
    s.*pair.modifiers =
        which == kSendKey && hotkeyDialog_.dialogKey == 0 ? 0 : hotkeyDialog_.dialogModifiers;
    c.hotkeyFields[which]->setText(
        QString::fromStdString(HotkeyText(s.*pair.key, s.*pair.modifiers)));
    if (which != kSendKey) host_.SetHotkey(which, s.*pair.key, s.*pair.modifiers);
}

// --- Apply -----------------------------------------------------------------

void SettingsDialog::Apply() {
    Settings& s = host_.settings();
    rememberedFont_ = c.font->currentText().toStdString();
    if (autostart_ && !autostart_->Set(c.autostart->isChecked(), host_.ProgramPath().toStdString()))
        host_.ShowMessage(QStringLiteral("Form3: Failed to write Registry"));
    apply_->setEnabled(false);

    for (const Binding& b : bindings_) {
        switch (b.kind) {
            case Binding::Box: {
                const bool on = static_cast<QAbstractButton*>(b.control)->isChecked();
                if (b.flag)
                    s.*b.flag = on;
                else
                    s.*b.dword = on;
                break;
            }
            case Binding::Index: {
                if (auto* slider = qobject_cast<QSlider*>(b.control)) {
                    // A stored value out of the slider's reach stays unless the slider moved.
                    const int32_t stored = s.*b.dword;
                    const bool reachable =
                        stored >= slider->minimum() && stored <= slider->maximum();
                    if (reachable ||
                        slider->value() != std::clamp(stored, slider->minimum(), slider->maximum()))
                        s.*b.dword = slider->value();
                } else {
                    const int index = static_cast<QComboBox*>(b.control)->currentIndex();
                    if (index >= 0) s.*b.dword = index + b.offset;
                }
                break;
            }
            case Binding::Radio: {
                for (int i = 0; i < b.radios.size(); ++i) {
                    if (!b.radios[i]->isChecked()) continue;
                    if (b.flag)
                        s.*b.flag = b.values[i] != 0;
                    else
                        s.*b.dword = b.values[i];
                }
                break;
            }
            case Binding::Colour:
                s.*b.dword = ColorRefOf(static_cast<ColourSwatch*>(b.control)->colour());
                break;
            case Binding::File:
                s.*b.text = static_cast<QLineEdit*>(b.control)->text().toStdString();
                break;
        }
    }
    host_.SetFaceColours(s.digitColour, s.faceBackground);
    host_.SetWrapLimit(s.hourDigits);
    if (digitsChanged_) host_.ZeroTime();
    host_.RenderTime();
    host_.FitClockFont();
    host_.SetEventLogging(s.eventLogging);
    if (skinChoice_ != host_.CurrentSkin()) {
        s.skin = skinChoice_;
        host_.ApplySkin(skinChoice_);
    }
    for (const TimeCopy& t : times_) {
        s.*t.parts[0] = t.time.hours;
        s.*t.parts[1] = t.time.minutes;
        s.*t.parts[2] = t.time.seconds;
        s.*t.parts[3] = t.time.hundredths;
    }
    s.digitFont = c.font->currentText().toStdString();
    if (c.port->currentIndex() >= 0) s.serialPort = c.port->currentText().toStdString();
    s.desktopCover = c.cover->isChecked() ? coverMode_ : 0;
    if (!pickedPicture_.isEmpty()) s.coverPicture = pickedPicture_.toStdString();
    host_.FitClockFont();
    host_.ReloadAdapter();

    // The target: what the pickers show, unless they still show a stored
    // value they could not hold.
    const QDateTime shown(c.targetDate->date(), c.targetTime->time());
    if (targetShowable_ || shown != filledTarget_) {
        const double day = DayNumber(c.targetDate->date());
        s.countdownTarget = c.daily->isChecked() ? TimeOfDay(c.targetTime->time())
                                                 : day + TimeOfDay(c.targetTime->time());
    }
    if (c.target->isChecked() && targetTouched_) {
        const auto left = CountdownSeconds(
            s.countdownTarget, QDateTime::currentMSecsSinceEpoch() / 1000.0, s.countdownDaily);
        if (!left || *left <= 0)
            host_.ShowMessage(QString::fromUtf8(
                "Hinweis: Die Ziel-Zeit muss in der Zukunft liegen! Andernfalls wird sie "
                "ignoriert."));
    }
    host_.PostDesktopCover(c.cover->isChecked() ? 1 : 0);
    targetTouched_ = false;
    noisePage_->Apply(host_.settings());
    host_.NoiseSwitched();
    host_.UpdateReleaseButton();
    othersPage_->Apply(host_.settings());
}

// --- profiles ----------------------------------------------------------------

void SettingsDialog::ProfileLoaded() {
    const bool applyWas = apply_->isEnabled();
    FillControls();
    armed_ = false;
    Settings& s = host_.settings();
    for (TimeCopy& t : times_) {
        t.time = {s.*t.parts[0], s.*t.parts[1], s.*t.parts[2], s.*t.parts[3]};
        ShowTime(t);
    }
    apply_->setEnabled(applyWas);
    armed_ = true;
    host_.RenderTime();
    host_.FitClockFont();
    UpdateDialogCaption();
    host_.UpdateCaption();
}
}  // namespace temparix

namespace temparix {

void SettingsDialog::SetNoiseBox(bool on) {
    noisePage_->SetBox(on);
}

void SettingsDialog::ShowNoiseLevel(unsigned level, bool loud, bool stopped) {
    noisePage_->ShowLevel(level, loud, stopped);
}

int SettingsDialog::NoiseThreshold() const {
    return noisePage_->Threshold();
}

}  // namespace temparix
