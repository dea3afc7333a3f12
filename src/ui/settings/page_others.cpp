/*
 * Builds the page for choosing and saving a profile and the page for logging, reset, release key,
 * lock-out times and display switches. A choice on the profile page calls the dialog at once,
 * while the boxes of the other page are tied to Settings members. Lists are filled before their
 * signals are connected or watched, so that building the page does not look like a change by the
 * user. The four lock-out lists come from one table and are reached later by their place in
 * c.lockOuts.
 */
#include <QGridLayout>
#include <QLabel>
#include <QProgressBar>
#include <QSlider>

#include "session/settingshost.h"
#include "ui/settings/pagekit.h"

namespace temparix {

QWidget* SettingsPages::Profiles(SettingsDialog& d) {
    QWidget* page = NewPage(d, "TabSheet9");
    QVBoxLayout* col = Column(page);
    auto* note = new QLabel(page);
    note->setObjectName(QStringLiteral("Memo2"));
    note->setWordWrap(true);
    Say(note,
        "Ein Profil speichert alle Einstellungen der Uhr unter einem Namen. Sie können hier ein "
        "Profil wählen oder beim Aufruf der Uhr das Profil angeben, mit dem die Uhr starten "
        "soll. Sehen Sie dazu auch die Hilfeseiten (Taste F1).",
        "A profile contains all settings of the program. Up to ten profiles can be saved and "
        "retrieved. See help pages for additional informations (Press F1).");
    col->addWidget(note);
    col->addSpacing(12);
    QHBoxLayout* row = Row(col);
    Text(page, row, "Profil wählen:", "Select profile:");
    d.c.profile = new QComboBox(page);
    d.c.profile->setObjectName(QStringLiteral("suiComboBox6"));
    d.c.profile->addItem(QStringLiteral("Profil 0 (Standard)"));
    // These entries go in before the connection below is made. The first entry added to an empty
    // list becomes the current one and sends currentIndexChanged, which must not reach
    // SwitchProfile.
    for (int i = 1; i <= 9; ++i) d.c.profile->addItem(QStringLiteral("Profil %1").arg(i));
    d.c.profile->setMaxVisibleItems(10);
    row->addWidget(d.c.profile);
    row->addStretch();
    // Only the user's own pick switches: a selection set by the dialog does not.
    QObject::connect(d.c.profile, &QComboBox::currentIndexChanged, &d, [&d](int index) {
        if (d.armed_) d.SwitchProfile(index);
    });
    d.c.saveProfile = new QPushButton(page);
    d.c.saveProfile->setObjectName(QStringLiteral("suiButton17"));
    Say(d.c.saveProfile, "Profil speichern", "Save profile");
    QHBoxLayout* save = Row(col);
    save->addWidget(d.c.saveProfile);
    save->addStretch();
    QObject::connect(d.c.saveProfile, &QPushButton::clicked, &d, [&d] { d.SaveProfileAs(); });
    col->addStretch();
    return page;
}

QWidget* SettingsPages::Others(SettingsDialog& d) {
    QWidget* page = NewPage(d, "TabSheet10");
    QVBoxLayout* col = Column(page);
    col->setSpacing(3);
    auto& c = d.c;
    c.logging = Box(d, page, col, "suiCheckBox14", "Ereignis-Logging in Datei:", "Event-logging",
                    &Settings::eventLogging);
    c.logPath = new QLabel(page);
    c.logPath->setObjectName(QStringLiteral("Label22"));
    c.logPath->setContentsMargins(24, 0, 0, 0);
    c.logPath->setWordWrap(true);
    col->addWidget(c.logPath);
    c.resetNoDialog =
        Box(d, page, col, "suiCheckBox15", "Reset-Button setzt zurück ohne Eingabefenster",
            "Reset-Button resets without opening a form", &Settings::resetWithoutPreset);
    // The handler gets the new state: only a click that checks the box leads to a reset, and only
    // with the main window showing. Code that sets the box does not send clicked.
    QObject::connect(c.resetNoDialog, &QCheckBox::clicked, &d, [&d](bool on) {
        if (on && d.host_.MainWindowVisible()) d.host_.ResetClockWithDialog();
    });
    c.release = Box(d, page, col, "suiCheckBox24", "Freigabe-Taste für alle Start-Stopp-Aktionen",
                    "Enable-button for all start/stop actions", &Settings::releaseRequired);
    c.releaseByStop =
        Box(d, page, col, "suiCheckBox25", "Stopp-Taste setzt die Freigabe automatisch zurück",
            "Stop-button resets enable button", &Settings::stopWithdrawsRelease);
    // The signal comes with each real change of state, whether by a click or by code, so controls
    // that depend on the release box are brought up to date in both cases.
    QObject::connect(c.release, &QCheckBox::toggled, &d, [&d] { d.UpdateEnabling(); });

    const QStringList seconds = {"0", "1",  "2",  "3",  "4",  "5",  "6",  "7",  "8",
                                 "9", "10", "15", "20", "25", "30", "40", "50", "60"};
    struct LockOut {
        const char* name;
        bool editable;
        const char *de, *en, *deAfter, *enAfter;
    };
    // Each entry gives the text above the list, the text behind it and whether a time may be
    // typed. Its position becomes the index in c.lockOuts, so swapping two entries would make code
    // that uses the index read the wrong time.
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
        Text(page, col, lists[i].de, lists[i].en);
        QHBoxLayout* row = Row(col);
        row->addSpacing(24);
        auto* list = new QComboBox(page);
        list->setObjectName(QLatin1String(lists[i].name));
        list->setEditable(lists[i].editable);
        list->addItems(seconds);
        // Done before Watch, so the blank start belongs to building the list and not to what is
        // watched.
        list->setCurrentIndex(-1);
        list->setFixedWidth(64);
        // A typed time such as 12 stays in the edit line and does not become a nineteenth entry.
        if (lists[i].editable) list->setInsertPolicy(QComboBox::NoInsert);
        Watch(d, list);
        row->addWidget(list);
        Text(page, row, lists[i].deAfter, lists[i].enAfter);
        row->addStretch();
        c.lockOuts[i] = list;
    }
    Box(d, page, col, "suiCheckBox26", "Zeit Excel-kompatibel in die Zwischenablage kopieren",
        "Copy the time value Excel-like to the clipboard", &Settings::clipboardSheetForm);
    auto* wrap =
        Box(d, page, col, "suiCheckBox31",
            // The caption as one text, broken where the page ends.
            "Uhr setzt bei Nulldurchgang im Countdown nicht mit 59:59 fort,\nsondern mit "
            "-00:01",
            "At zero the countdown goes on with -00:01, not with 59:59", &Settings::countPastZero);
    (void)wrap;
    col->addStretch();
    return page;
}

}  // namespace temparix
