/*
 * Builds the page for starting with the desktop, for the time the clock starts from and for a
 * countdown to a target, and carries these between controls and settings. Plain values go through
 * LoadRows and ApplyRows, but the autostart tick lives in entry_ and the target is converted by
 * hand. FillTarget notes what the pickers show, and Apply compares with that note to decide
 * whether to write the target. WarnOfPastTarget needs settings that Apply has already filled.
 */
#include "ui/settings/autostartpage.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QDateEdit>
#include <QRadioButton>
#include <QTimeEdit>

#include "clock/countdown.h"
#include "outputs/autostart.h"
#include "session/language.h"
#include "session/settingshost.h"
#include "ui/settings/pagekit.h"
#include "ui/settings/settingsdialog.h"
#include "ui/settings/targetday.h"

namespace temparix {

// Takes over the entry, which may be null: the tick then loads as off and Apply writes no entry.
AutostartPage::AutostartPage(SettingsDialog& d, std::unique_ptr<Autostart> entry)
    : SettingsPage("TabSheet5", d), entry_(std::move(entry)) {
    QWidget* page = this;
    QVBoxLayout* col = Column();
    autostart_ = Box(page, col, "suiCheckBox8",
                     QT_TRANSLATE_NOOP("Settings", "Temparix mit Windows starten"), nullptr);
    col->addSpacing(8);
    QHBoxLayout* start = Row(col);
    startWith_ = Box(page, start, "suiCheckBox9",
                     QT_TRANSLATE_NOOP("Settings", "Uhr beginnt bei Programmstart mit"),
                     &Settings::autostart);
    Time(page, start, start_, "Label13", "suiButton9",
         QT_TRANSLATE_NOOP("Settings", "Startzeit wählen"));
    start->addStretch();
    QHBoxLayout* direction = Row(col);
    direction->addSpacing(24);
    Text(page, direction, QT_TRANSLATE_NOOP("Settings", "und zählt dann automatisch"));
    up_ = Radio(page, direction, "suiRadioButton1", QT_TRANSLATE_NOOP("Settings", "hoch"));
    down_ = Radio(page, direction, "suiRadioButton2",
                  QT_TRANSLATE_NOOP("Settings", "runter (Countdown)"));
    direction->addStretch();
    // Up stands for 1 and down for 2; on loading, 1 selects the first button and any other value,
    // such as 0, the second.
    Radios({up_, down_}, {1, 2}, &Settings::autostartDirection,
           [](int32_t v) { return v == 1 ? 0 : 1; });
    QObject::connect(startWith_, &QCheckBox::toggled, this, [this] { UpdateEnabling(); });

    col->addSpacing(8);
    target_ = Box(page, col, "suiCheckBox17",
                  QT_TRANSLATE_NOOP("Settings", "Countdown zählen, der zu dieser Zeit endet:"),
                  &Settings::countdownToTarget);
    QHBoxLayout* pickers = Row(col);
    pickers->addSpacing(24);
    targetDate_ = new QDateEdit(page);
    targetDate_->setObjectName(QStringLiteral("DateTimePicker2"));
    targetDate_->setCalendarPopup(true);
    targetTime_ = new QTimeEdit(page);
    targetTime_->setObjectName(QStringLiteral("DateTimePicker1"));
    targetTime_->setDisplayFormat(QStringLiteral("HH:mm:ss"));
    pickers->addWidget(targetDate_);
    pickers->addWidget(targetTime_);
    daily_ = Box(page, pickers, "suiCheckBox30", QT_TRANSLATE_NOOP("Settings", "Täglich neu"),
                 &Settings::countdownDaily);
    pickers->addStretch();
    Watch(targetDate_);
    Watch(targetTime_);
    // Filling the pickers emits the same signals as a user's change; the test keeps changes made
    // while the dialog is not armed from counting.
    auto touched = [this] {
        if (dialog_.armed()) dialog_.NoteTargetTouched();
    };
    QObject::connect(target_, &QCheckBox::toggled, this, touched);
    QObject::connect(targetDate_, &QDateEdit::dateChanged, this, touched);
    QObject::connect(targetTime_, &QTimeEdit::timeChanged, this, touched);
    QObject::connect(daily_, &QCheckBox::toggled, this, [this] { UpdateEnabling(); });

    col->addSpacing(8);
    Box(page, col, "suiCheckBox29", QT_TRANSLATE_NOOP("Settings", "Uhr Startet immer von 00:00"),
        &Settings::startFromZero);
    Box(page, col, "suiCheckBox32",
        QT_TRANSLATE_NOOP("Settings", "Uhr beginnt bei erreichen von 00:00 automatisch neu"),
        &Settings::restartAtZero);
    col->addStretch();
}

// Defined here because deleting entry_ needs the complete Autostart type, which the header only
// declares.
AutostartPage::~AutostartPage() = default;

void AutostartPage::Load(const Settings& s) {
    LoadRows(s);
    start_.Load(s);
    autostart_->setChecked(entry_ && entry_->IsOn());
    FillTarget(s);
    UpdateEnabling();
}

// The stored time is shown as it is, but a day already past gives way to today: a target of
// yesterday 18:30 appears as today 18:30. A value the pickers cannot hold shows the present date
// and time instead.
void AutostartPage::FillTarget(const Settings& s) {
    const double now = QDateTime::currentMSecsSinceEpoch() / 1000.0;
    const QDateTime present = QDateTime::currentDateTime();
    targetShowable_ = ShowableDay(s.countdownTarget);
    const QDateTime stored = targetShowable_ ? FromDayNumber(s.countdownTarget) : present;
    targetTime_->setTime(stored.time());
    targetDate_->setDate(targetShowable_ && s.countdownTarget >= LocalDayNumber(now)
                             ? stored.date()
                             : present.date());
    // Read back from the pickers, so it equals what Apply reads if nobody changes them, whatever
    // they did to the value.
    filledTarget_ = QDateTime(targetDate_->date(), targetTime_->time());
}

void AutostartPage::Apply(Settings& s) {
    // The entry is written at each Apply, changed or not; a failure is shown and the remaining
    // values are still stored.
    if (entry_ && !entry_->Set(autostart_->isChecked(), host().ProgramPath().toStdString()))
        host().ShowMessage(QStringLiteral("Form3: Failed to write Registry"));
    ApplyRows(s);
    start_.Apply(s);
    // The target: what the pickers show, unless they still show a stored
    // value they could not hold.
    const QDateTime shown(targetDate_->date(), targetTime_->time());
    // When the pickers could not hold the stored target, an untouched page keeps it; a changed day
    // or time replaces it.
    if (targetShowable_ || shown != filledTarget_) {
        const double day = DayNumber(targetDate_->date());
        s.countdownTarget = daily_->isChecked() ? TimeOfDay(targetTime_->time())
                                                : day + TimeOfDay(targetTime_->time());
    }
}

void AutostartPage::WarnOfPastTarget(const Settings& s) {
    if (!target_->isChecked() || !dialog_.targetTouched()) return;
    const auto left = CountdownSeconds(
        s.countdownTarget, QDateTime::currentMSecsSinceEpoch() / 1000.0, s.countdownDaily);
    if (!left || *left <= 0)
        host().ShowMessage(QString::fromUtf8(
            "Hinweis: Die Ziel-Zeit muss in der Zukunft liegen! Andernfalls wird sie ignoriert."));
}

void AutostartPage::Retranslate() {
    // The date reads in the program's language, not the system's.
    const QLocale locale = Language::Locale();
    targetDate_->setLocale(locale);
    targetDate_->setDisplayFormat(locale.dateFormat(QLocale::ShortFormat));
    targetTime_->setLocale(locale);
}

void AutostartPage::UpdateEnabling() {
    up_->setEnabled(startWith_->isChecked());
    down_->setEnabled(startWith_->isChecked());
    // A daily countdown is stored without a day, so the date is closed while the time stays open.
    targetDate_->setEnabled(!daily_->isChecked());
}

}  // namespace temparix
