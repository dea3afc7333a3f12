/*
 * Builds three settings pages: noise control, profiles, and the remaining switches. Noise ties its
 * sliders to Settings through bindings, while its radio buttons report to ClickNoise; the level
 * bar and lamps are only created and filed in d.c. Profiles has no bindings and acts at once
 * through SwitchProfile and SaveProfileAs. Others mixes boxes tied to Settings members with four
 * lock-out lists that have no binding and are found through c.lockOuts. Captions are passed in
 * German and English side by side.
 */
#include <QGridLayout>
#include <QLabel>
#include <QProgressBar>
#include <QSlider>

#include "session/settingshost.h"
#include "ui/settings/pagekit.h"

namespace temparix {

QWidget* SettingsPages::Noise(SettingsDialog& d) {
    QWidget* page = NewPage(d, "TabSheet8");
    QVBoxLayout* col = Column(page);
    col->setSpacing(2);
    auto& c = d.c;
    c.noise = Box(d, page, col, "suiCheckBox22", "Geräusch-Steuerung aktivieren",
                  "Enable noise control", &Settings::noiseControl);
    QHBoxLayout* channel = Row(col);
    Text(page, channel, "Auszuwertender Kanal:", "Channel to be checked:");
    c.channel = List(d, page, channel, "InputChannelsComboBox", {}, &Settings::noiseInput);
    c.channel->setMinimumWidth(200);
    channel->addStretch();
    // Makes a labelled slider and binds its position to the given number, so the range also limits
    // what the control can hold: 0 to 20 for the volume, 0 to 50 for the threshold. Qt pulls a
    // larger value back to the maximum, so setting the volume slider to 30 leaves it at 20.
    auto slider = [&](const char* name, int max, int32_t Settings::*value, const char* de,
                      const char* en) {
        QHBoxLayout* row = Row(col);
        QLabel* label = Text(page, row, de, en);
        label->setFixedWidth(120);
        auto* s = new QSlider(Qt::Horizontal, page);
        s->setObjectName(QLatin1String(name));
        s->setRange(0, max);
        row->addWidget(s);
        Watch(d, s);
        Binding b{Binding::Index};
        b.control = s;
        b.dword = value;
        d.bindings_.push_back(b);
        return s;
    };
    c.volume = slider("noiseVolume", 20, &Settings::noiseVolume, "Lautstärke:", "Volume:");
    c.level =
        slider("noiseLevel", 50, &Settings::noiseThreshold, "Schaltschwelle:", "Switching level");
    // clicked comes from the user and not from code that sets the box, so filling the page with
    // settings does not run NoiseBoxClicked through this connection.
    QObject::connect(c.noise, &QCheckBox::clicked, &d, [&d] { d.NoiseBoxClicked(); });
    QObject::connect(c.volume, &QSlider::valueChanged, &d, [&d](int value) {
        // The new volume goes to the recording input while the slider moves, together with the row
        // of the chosen channel. With the box unchecked the slider can be moved without a call to
        // the host.
        if (d.c.noise->isChecked()) d.host_.SetRecordingInput(d.c.channel->currentIndex(), value);
    });
    // The level meter: a bar 0..1000 and two lamps, green when loud, red when quiet.
    QHBoxLayout* meter = Row(col);
    c.levelBar = new QProgressBar(page);
    c.levelBar->setObjectName(QStringLiteral("suiProgressBar1"));
    c.levelBar->setRange(0, 1000);
    c.levelBar->setValue(0);
    c.levelBar->setTextVisible(false);
    c.levelBar->setMaximumHeight(12);
    meter->addWidget(c.levelBar);
    // The lamps differ only in name and colour. A square of 12 pixels with a corner radius of 6 is
    // drawn as a circle.
    auto lamp = [&](const char* name, const char* colour) {
        auto* l = new QLabel(page);
        l->setObjectName(QLatin1String(name));
        l->setFixedSize(12, 12);
        l->setStyleSheet(QStringLiteral("background:%1;border-radius:6px;").arg(colour));
        meter->addWidget(l);
        return l;
    };
    c.green = lamp("Green", "#1fbf3f");
    c.red = lamp("Red", "#d02020");

    // Every radio button here is its own: the exclusions are the page's rules.
    auto radio = [&](QWidget* parent, QBoxLayout* into, const char* name, const char* de,
                     const char* en) {
        QRadioButton* r = Radio(parent, into, name, de, en);
        // Left on, this would let buttons of the same parent clear each other: in the lap box
        // below, choosing a level would clear the chosen mode. With it off, a click on a checked
        // button unchecks it, so ClickNoise is called after a change in either direction and has
        // to settle the state.
        r->setAutoExclusive(false);
        Watch(d, r);
        QObject::connect(r, &QRadioButton::clicked, &d, [&d, r] { d.ClickNoise(r); });
        return r;
    };
    auto* startStop = new QGroupBox(page);
    Say(startStop, " Start/Stop-Aktionen ", "Start/Stop actions");
    auto* sl = new QGridLayout(startStop);
    sl->setVerticalSpacing(0);
    auto* modes = new QVBoxLayout;
    c.ssNone = radio(startStop, modes, "suiRadioButton21", "Keine Aktion", "No action");
    c.ssOnce = radio(startStop, modes, "suiRadioButton15", "Einmalige Aktion:", "One-time action:");
    c.ssRepeat =
        radio(startStop, modes, "suiRadioButton16", "Wiederholte Aktion:", "Repeated action:");
    sl->addLayout(modes, 0, 0, 2, 1);
    auto* above = new QGroupBox(startStop);
    Say(above, " Bei Überschreiten des Pegels ", "In case of level overrun");
    auto* al = new QHBoxLayout(above);
    c.aboveStart = radio(above, al, "suiRadioButton17", "Starten", "Start");
    c.aboveStop = radio(above, al, "suiRadioButton18", "Stoppen", "Stop");
    sl->addWidget(above, 0, 1);
    auto* below = new QGroupBox(startStop);
    Say(below, " Bei Unterschreiten des Pegels ", "In case of level underrun");
    auto* bl = new QHBoxLayout(below);
    c.belowStart = radio(below, bl, "suiRadioButton19", "Starten", "Start");
    c.belowStop = radio(below, bl, "suiRadioButton20", "Stoppen", "Stop");
    sl->addWidget(below, 1, 1);
    col->addWidget(startStop);

    auto* lap = new QGroupBox(page);
    Say(lap, " Zwischenzeit-Aktionen ", "Interim actions");
    auto* ll = new QGridLayout(lap);
    ll->setVerticalSpacing(0);
    auto* lapModes = new QVBoxLayout;
    c.lapNone = radio(lap, lapModes, "suiRadioButton22", "Keine Aktion", "No action");
    c.lapOnce = radio(lap, lapModes, "suiRadioButton23", "Einmalige Aktion:", "One-time action:");
    c.lapRepeat =
        radio(lap, lapModes, "suiRadioButton24", "Wiederholte Aktion:", "Repeated action:");
    ll->addLayout(lapModes, 0, 0, 3, 1);
    auto* levels = new QVBoxLayout;
    c.lapAbove = radio(lap, levels, "suiRadioButton25", "Bei Überschreiten des Pegels",
                       "In case of level overrun");
    c.lapBelow = radio(lap, levels, "suiRadioButton26", "Bei Unterschreiten des Pegels",
                       "In case of level underrun");
    // Unlike the radio buttons around it, this box is tied to a Settings member directly and does
    // not pass through ClickNoise.
    c.notFirst = Box(d, lap, levels, "suiCheckBox23", "Nicht beim ersten mal",
                     "Not for the first time", &Settings::noiseLapSkipFirst);
    ll->addLayout(levels, 0, 1, 3, 1);
    col->addWidget(lap);
    col->addStretch();
    return page;
}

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
    // Row and profile number are the same, from 0 for the standard profile to 9. SwitchProfile is
    // given the row, so an entry inserted in front would shift every profile after it.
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
    // Turning the box on resets the clock at once, though only while the main window is visible;
    // turning it off does nothing here. With toggled instead of clicked, code that checks the box
    // would reset the clock as well.
    QObject::connect(c.resetNoDialog, &QCheckBox::clicked, &d, [&d](bool on) {
        if (on && d.host_.MainWindowVisible()) d.host_.ResetClockWithDialog();
    });
    c.release = Box(d, page, col, "suiCheckBox24", "Freigabe-Taste für alle Start-Stopp-Aktionen",
                    "Enable-button for all start/stop actions", &Settings::releaseRequired);
    c.releaseByStop =
        Box(d, page, col, "suiCheckBox25", "Stopp-Taste setzt die Freigabe automatisch zurück",
            "Stop-button resets enable button", &Settings::stopWithdrawsRelease);
    QObject::connect(c.release, &QCheckBox::toggled, &d, [&d] { d.UpdateEnabling(); });

    // Row and seconds agree only up to 10: row 11 is 15 seconds and row 17 is 60. To get the time,
    // take the entry's text, not its row.
    const QStringList seconds = {"0", "1",  "2",  "3",  "4",  "5",  "6",  "7",  "8",
                                 "9", "10", "15", "20", "25", "30", "40", "50", "60"};
    struct LockOut {
        const char* name;
        bool editable;
        const char *de, *en, *deAfter, *enAfter;
    };
    // The order fixes the places in c.lockOuts: 0 is start/stop after start/stop, 1 lap after
    // start/stop, 2 lap after lap, 3 the frozen display. The numbers in the object names run
    // differently (5, 9, 7, 8), and only places 1 and 3 accept typing.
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
        // Adding entries to an empty list selects the first one. Going back to -1 leaves the list
        // blank, so it does not show 0 seconds before a value has been set.
        list->setCurrentIndex(-1);
        list->setFixedWidth(64);
        // By default Qt adds a typed text to an editable list when Enter is pressed; NoInsert
        // keeps the entries to the given seconds.
        if (lists[i].editable) list->setInsertPolicy(QComboBox::NoInsert);
        Watch(d, list);
        row->addWidget(list);
        Text(page, row, lists[i].deAfter, lists[i].enAfter);
        row->addStretch();
        c.lockOuts[i] = list;
    }
    Box(d, page, col, "suiCheckBox26", "Zeit Excel-kompatibel in die Zwischenablage kopieren",
        "Copy the time value Excel-like to the clipboard", &Settings::clipboardSheetForm);
    // A check box does not wrap its caption by itself, so the line break has to be part of the
    // German text.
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
