#include "ui/settings/otherspage.h"

#include "session/settingshost.h"
#include "ui/settings/pagekit.h"

namespace temparix {

namespace {
const QStringList& LockOutEntries() {
    static const QStringList entries = {"0", "1",  "2",  "3",  "4",  "5",  "6",  "7",  "8",
                                        "9", "10", "15", "20", "25", "30", "40", "50", "60"};
    return entries;
}
}  // namespace

QWidget* SettingsPages::Others(SettingsDialog& d) {
    return new OthersPage(d, d.host_);
}

OthersPage::OthersPage(SettingsDialog& d, SettingsHost& host)
    : SettingsPage("TabSheet10"), host_(host) {
    using P = SettingsPages;
    QWidget* page = this;
    QVBoxLayout* col = P::Column(page);
    col->setSpacing(3);
    P::Box(d, page, col, "suiCheckBox14", "Ereignis-Logging in Datei:", "Event-logging",
           &Settings::eventLogging);
    logPath_ = new QLabel(page);
    logPath_->setObjectName(QStringLiteral("Label22"));
    logPath_->setContentsMargins(24, 0, 0, 0);
    logPath_->setWordWrap(true);
    col->addWidget(logPath_);
    QCheckBox* resetNoDialog =
        P::Box(d, page, col, "suiCheckBox15", "Reset-Button setzt zurück ohne Eingabefenster",
               "Reset-Button resets without opening a form", &Settings::resetWithoutPreset);
    QObject::connect(resetNoDialog, &QCheckBox::clicked, this, [this](bool on) {
        if (on && host_.MainWindowVisible()) host_.ResetClockWithDialog();
    });
    release_ = P::Box(d, page, col, "suiCheckBox24", "Freigabe-Taste für alle Start-Stopp-Aktionen",
                      "Enable-button for all start/stop actions", &Settings::releaseRequired);
    releaseByStop_ =
        P::Box(d, page, col, "suiCheckBox25", "Stopp-Taste setzt die Freigabe automatisch zurück",
               "Stop-button resets enable button", &Settings::stopWithdrawsRelease);
    QObject::connect(release_, &QCheckBox::toggled, this, [this] { UpdateEnabling(); });

    const QStringList seconds = {"0", "1",  "2",  "3",  "4",  "5",  "6",  "7",  "8",
                                 "9", "10", "15", "20", "25", "30", "40", "50", "60"};
    struct LockOut {
        const char* name;
        bool editable;
        const char *de, *en, *deAfter, *enAfter;
    };
    const LockOut lists[4] = {
        {"suiComboBox5", false, "Start/Stopp nach Start/Stopp für",
         "Disable start/stop after start/stop for", "Sekunden sperren", "seconds"},
        {"suiComboBox9", true, "Zwischenzeit nach Start/Stopp für",
         "Disable interim after start/stop for", "Sekunden sperren", "seconds"},
        {"suiComboBox7", false, "Zwischenzeit nach Zwischenzeit für",
         "Disable interim after interim for", "Sekunden sperren", "seconds"},
        {"suiComboBox8", true, "Zeitanzeige nach Zwischenzeit für",
         "Freeze display after interim for", "Sekunden einfrieren (Uhr läuft weiter)",
         "seconds (while the clock runs)"},
    };
    for (int i = 0; i < 4; ++i) {
        P::Text(page, col, lists[i].de, lists[i].en);
        QHBoxLayout* row = P::Row(col);
        row->addSpacing(24);
        auto* list = new QComboBox(page);
        list->setObjectName(QLatin1String(lists[i].name));
        list->setEditable(lists[i].editable);
        list->addItems(seconds);
        list->setCurrentIndex(-1);
        list->setFixedWidth(64);
        if (lists[i].editable) list->setInsertPolicy(QComboBox::NoInsert);
        P::Watch(d, list);
        row->addWidget(list);
        P::Text(page, row, lists[i].deAfter, lists[i].enAfter);
        row->addStretch();
        lockOuts_[i] = list;
    }
    P::Box(d, page, col, "suiCheckBox26", "Zeit Excel-kompatibel in die Zwischenablage kopieren",
           "Copy the time value Excel-like to the clipboard", &Settings::clipboardSheetForm);
    P::Box(d, page, col, "suiCheckBox31",
           // The caption as one text, broken where the page ends.
           "Uhr setzt bei Nulldurchgang im Countdown nicht mit 59:59 fort,\nsondern mit "
           "-00:01",
           "At zero the countdown goes on with -00:01, not with 59:59", &Settings::countPastZero);
    col->addStretch();
}

void OthersPage::UpdateEnabling() {
    releaseByStop_->setEnabled(release_->isChecked());
}

void OthersPage::Load(const Settings& s) {
    logPath_->setText(host_.LogFilePath());
    const int32_t lockOuts[4] = {s.startStopLockout, s.lapLockoutAfterStartStop, s.lapLockout,
                                 s.lapFreeze};
    for (int i = 0; i < 4; ++i) {
        // A value without an entry shows none, never one left from an earlier opening.
        const int entry = LockOutEntries().indexOf(QString::number(lockOuts[i]));
        lockOuts_[i]->setCurrentIndex(entry);
        if (entry < 0 && lockOuts_[i]->isEditable()) lockOuts_[i]->setEditText(QString());
    }
    UpdateEnabling();
}

void OthersPage::Apply(Settings& s) {
    int32_t* values[4] = {&s.startStopLockout, &s.lapLockoutAfterStartStop, &s.lapLockout,
                          &s.lapFreeze};
    for (int i = 0; i < 4; ++i) {
        QComboBox* list = lockOuts_[i];
        int entry = list->currentIndex();
        if (list->isEditable()) {
            const QString typed = list->currentText().trimmed();
            entry = LockOutEntries().indexOf(typed);
            if (entry < 0 && !typed.isEmpty()) {
                host_.ShowMessage(
                    Said("Ungültige Sperrzeit \"%1\": erlaubt sind 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, "
                         "10, 15, 20, 25, 30, 40, 50 oder 60 Sekunden. Der bisherige Wert bleibt.",
                         "Invalid lock-out time \"%1\": allowed are 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, "
                         "10, 15, 20, 25, 30, 40, 50 or 60 seconds. The value in force stays.")
                        .arg(typed.left(40)));
            }
        }
        if (entry >= 0) *values[i] = LockOutEntries()[entry].toInt();
    }
}

}  // namespace temparix
