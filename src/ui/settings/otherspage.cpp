/*
 * Builds the "Sonstiges" page and carries its controls to and from the settings. The check boxes
 * are bound as rows, which the base class moves; the four lock-out lists are handled here, because
 * their entries are seconds and not consecutive numbers. Opening selects the stored times, Apply
 * reads them back and keeps the text for a refused one in refused_, and SayRefusedTime shows it
 * afterwards. The lists are known by position only, so the constructor, Opening and Apply must
 * agree on their order.
 */
#include "ui/settings/otherspage.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

#include "session/settingshost.h"
#include "ui/settings/pagekit.h"
#include "ui/settings/settingsdialog.h"

namespace temparix {

namespace {
// The times on offer, in seconds, as text. Past 10 the position is no longer the value: entry 11
// is "15" and entry 17 is "60". The constructor fills the lists from `seconds`, while Opening
// selects by a position found here, so both must hold the same entries in the same order.
const QStringList& LockOutEntries() {
    static const QStringList entries = {"0", "1",  "2",  "3",  "4",  "5",  "6",  "7",  "8",
                                        "9", "10", "15", "20", "25", "30", "40", "50", "60"};
    return entries;
}
}  // namespace

OthersPage::OthersPage(SettingsDialog& d, SettingsHost& host)
    : SettingsPage("TabSheet10", d), host_(host) {
    QWidget* page = this;
    QVBoxLayout* col = Column();
    col->setSpacing(3);
    Box(page, col, "suiCheckBox14", QT_TRANSLATE_NOOP("Settings", "Ereignis-Logging in Datei:"),
        &Settings::eventLogging);
    logPath_ = new QLabel(page);
    logPath_->setObjectName(QStringLiteral("Label22"));
    logPath_->setContentsMargins(24, 0, 0, 0);
    logPath_->setWordWrap(true);
    col->addWidget(logPath_);
    QCheckBox* resetNoDialog =
        Box(page, col, "suiCheckBox15",
            QT_TRANSLATE_NOOP("Settings", "Reset-Button setzt zurück ohne Eingabefenster"),
            &Settings::resetWithoutPreset);
    // setChecked does not emit clicked, so loading settings with this box ticked resets nothing.
    // The reset comes at the click itself, before Apply has stored the flag.
    QObject::connect(resetNoDialog, &QCheckBox::clicked, this, [this](bool on) {
        if (on && host_.MainWindowVisible()) host_.ResetClockWithDialog();
    });
    release_ = Box(page, col, "suiCheckBox24",
                   QT_TRANSLATE_NOOP("Settings", "Freigabe-Taste für alle Start-Stopp-Aktionen"),
                   &Settings::releaseRequired);
    releaseByStop_ =
        Box(page, col, "suiCheckBox25",
            QT_TRANSLATE_NOOP("Settings", "Stopp-Taste setzt die Freigabe automatisch zurück"),
            &Settings::stopWithdrawsRelease);
    // toggled also fires when loading changes the box, so the dependent box follows a profile
    // switch too.
    QObject::connect(release_, &QCheckBox::toggled, this, [this] { UpdateEnabling(); });

    const QStringList seconds = {"0", "1",  "2",  "3",  "4",  "5",  "6",  "7",  "8",
                                 "9", "10", "15", "20", "25", "30", "40", "50", "60"};
    struct LockOut {
        const char* name;
        bool editable;
        const char *text, *after;
    };
    // The position here becomes the position in lockOuts_, which Opening and Apply pair with a
    // setting; moving a line needs the same move in both.
    const LockOut lists[4] = {
        {"suiComboBox5", false, QT_TRANSLATE_NOOP("Settings", "Start/Stopp nach Start/Stopp für"),
         QT_TRANSLATE_NOOP("Settings", "Sekunden sperren")},
        {"suiComboBox9", true, QT_TRANSLATE_NOOP("Settings", "Zwischenzeit nach Start/Stopp für"),
         QT_TRANSLATE_NOOP("Settings", "Sekunden sperren")},
        {"suiComboBox7", false, QT_TRANSLATE_NOOP("Settings", "Zwischenzeit nach Zwischenzeit für"),
         QT_TRANSLATE_NOOP("Settings", "Sekunden sperren")},
        {"suiComboBox8", true, QT_TRANSLATE_NOOP("Settings", "Zeitanzeige nach Zwischenzeit für"),
         QT_TRANSLATE_NOOP("Settings", "Sekunden einfrieren (Uhr läuft weiter)")},
    };
    for (int i = 0; i < 4; ++i) {
        Text(page, col, lists[i].text);
        QHBoxLayout* row = Row(col);
        row->addSpacing(24);
        auto* list = new QComboBox(page);
        list->setObjectName(QLatin1String(lists[i].name));
        // Must come before Watch, which connects to typed text only if the list is already
        // editable.
        list->setEditable(lists[i].editable);
        list->addItems(seconds);
        // Filling an empty list selects its first entry; without this "0" would seem chosen.
        list->setCurrentIndex(-1);
        list->setFixedWidth(64);
        // Return would otherwise add the typed text as a new entry, one that LockOutEntries does
        // not know.
        if (lists[i].editable) list->setInsertPolicy(QComboBox::NoInsert);
        Watch(list);
        row->addWidget(list);
        Text(page, row, lists[i].after);
        row->addStretch();
        lockOuts_[i] = list;
    }
    Box(page, col, "suiCheckBox26",
        QT_TRANSLATE_NOOP("Settings", "Zeit Excel-kompatibel in die Zwischenablage kopieren"),
        &Settings::clipboardSheetForm);
    Box(page, col, "suiCheckBox31",
        // The caption as one text, broken where the page ends.
        QT_TRANSLATE_NOOP("Settings",
                          "Uhr setzt bei Nulldurchgang im Countdown nicht mit 59:59 fort,\n"
                          "sondern mit -00:01"),
        &Settings::countPastZero);
    col->addStretch();
}

void OthersPage::UpdateEnabling() {
    releaseByStop_->setEnabled(release_->isChecked());
}

void OthersPage::Opening(const Settings& s) {
    logPath_->setText(host_.LogFilePath());
    const int32_t lockOuts[4] = {s.startStopLockout, s.lapLockoutAfterStartStop, s.lapLockout,
                                 s.lapFreeze};
    for (int i = 0; i < 4; ++i) {
        // A value without an entry shows none, never one left from an earlier opening.
        const int entry = LockOutEntries().indexOf(QString::number(lockOuts[i]));
        lockOuts_[i]->setCurrentIndex(entry);
        // Apply goes by the text of an editable list, so the text has to be empty as well.
        if (entry < 0 && lockOuts_[i]->isEditable()) lockOuts_[i]->setEditText(QString());
    }
    // toggled stays silent when loading leaves the box as it was, so the state is also set here.
    UpdateEnabling();
}

void OthersPage::Apply(Settings& s) {
    ApplyRows(s);
    refused_.clear();
    int32_t* values[4] = {&s.startStopLockout, &s.lapLockoutAfterStartStop, &s.lapLockout,
                          &s.lapFreeze};
    // `startStopLockout`, `lapLockout`, `lapLockoutAfterStartStop`, `lapFreeze` in this order; a
    // list without an entry keeps its value and those after it as they were.
    for (int i : {0, 2, 1, 3}) {
        QComboBox* list = lockOuts_[i];
        int entry = list->currentIndex();
        if (list->isEditable()) {
            // In an editable list the text decides, not the selected index. " 15 " is trimmed and
            // found as entry 11; "12" and "05" match nothing.
            const QString typed = list->currentText().trimmed();
            entry = LockOutEntries().indexOf(typed);
            // An empty field is not refused: it gives no message and ends the loop below.
            if (entry < 0 && !typed.isEmpty()) {
                refused_ << Said(
                                QT_TRANSLATE_NOOP(
                                    "Settings",
                                    "Ungültige Sperrzeit \"%1\": erlaubt sind 0, 1, 2, 3, 4, 5, 6, "
                                    "7, 8, 9, 10, 15, 20, 25, 30, 40, 50 oder 60 Sekunden. Der "
                                    "bisherige Wert bleibt."))
                                .arg(typed.left(40));
            }
        }
        // Ends the whole loop. With "12" typed in suiComboBox9, position 1, the times at 0 and 2
        // are already stored, while those at 1 and 3 keep their values. So refused_ never holds
        // more than one text.
        if (entry < 0) break;
        *values[i] = LockOutEntries()[entry].toInt();
    }
}

// The list is emptied once shown, so a second call without a new Apply says nothing.
void OthersPage::SayRefusedTime() {
    for (const QString& text : refused_) host_.ShowMessage(text);
    refused_.clear();
}

}  // namespace temparix
