#include <QDateEdit>
#include <QGridLayout>
#include <QTimeEdit>

#include "ui/settings/pagekit.h"

namespace temparix {

QWidget* SettingsPages::Hotkeys(SettingsDialog& d) {
    QWidget* page = NewPage(d, "TabSheet4");
    QVBoxLayout* col = Column(page);
    Text(page, col, "Stellen Sie hier systemweite Tastenkombinationen",
         "Configure here systemwide key shortcuts");
    Text(page, col, "zum Bedienen der Uhr ein:", "for controlling the watch");
    col->addSpacing(8);
    struct Field {
        SettingsDialog::Hotkey which;
        const char* field;
        const char* button;
        const char* de;
        const char* en;
    };
    // Page order; the numbers are the functions'.
    const Field fields[] = {
        {SettingsDialog::kStartStop, "suiEdit3", "suiButton6",
         "Starten und Stoppen:", "Start and stop:"},
        {SettingsDialog::kSendKey, "suiEdit8", "suiButton16",
         "Tastencode senden bei Start/Stop:", "Send key code at start/stop"},
        {SettingsDialog::kReset, "suiEdit4", "suiButton7", "Zurücksetzen:", "Reset:"},
        {SettingsDialog::kLap, "suiEdit7", "suiButton15", "Zwischenzeit nehmen:", "Interim time:"},
        {SettingsDialog::kTransparent, "suiEdit5", "suiButton11",
         "Umschalten Transparent ja/nein:", "Switch transparency yes/no"},
        {SettingsDialog::kCopyTime, "suiEdit9", "suiButton18",
         "Zeit in die Zwischenablage übernehmen:", "Copy time value to clipboard"},
    };
    for (const Field& f : fields) {
        Text(page, col, f.de, f.en);
        QHBoxLayout* row = Row(col);
        auto* field = new QLineEdit(page);
        field->setObjectName(QLatin1String(f.field));
        field->setReadOnly(true);
        field->setFocusPolicy(Qt::NoFocus);
        row->addWidget(field);
        QPushButton* button = Dots(page, row, f.button, "Hotkey wählen", "Select a shortcut");
        d.c.hotkeyFields[f.which] = field;
        d.c.hotkeyButtons[f.which] = button;
        const SettingsDialog::Hotkey which = f.which;
        QObject::connect(button, &QPushButton::clicked, &d, [&d, which] { d.EditHotkey(which); });
    }
    col->addStretch();
    return page;
}

QWidget* SettingsPages::Autostart(SettingsDialog& d) {
    QWidget* page = NewPage(d, "TabSheet5");
    QVBoxLayout* col = Column(page);
    auto& c = d.c;
    c.autostart = Box(d, page, col, "suiCheckBox8", "Temparix mit Windows starten",
                      "Start the stopwatch with windows", nullptr);
    col->addSpacing(8);
    QHBoxLayout* start = Row(col);
    c.startWith = Box(d, page, start, "suiCheckBox9", "Uhr beginnt bei Programmstart mit",
                      "The watch beginns at start with", &Settings::autostart);
    Time(d, page, start, 1, "Label13", "suiButton9", "Startzeit wählen", "Select start time");
    start->addStretch();
    QHBoxLayout* direction = Row(col);
    direction->addSpacing(24);
    Text(page, direction, "und zählt dann automatisch", "and counts automatically");
    c.up = Radio(page, direction, "suiRadioButton1", "hoch", "Up");
    c.down = Radio(page, direction, "suiRadioButton2", "runter (Countdown)", "Down");
    direction->addStretch();
    Radios(d, {c.up, c.down}, {1, 2}, &Settings::autostartDirection,
           [](int32_t v) { return v == 1 ? 0 : 1; });
    QObject::connect(c.startWith, &QCheckBox::toggled, &d, [&d] { d.UpdateEnabling(); });

    col->addSpacing(8);
    c.target = Box(d, page, col, "suiCheckBox17", "Countdown zählen, der zu dieser Zeit endet:",
                   "Start with countdown that ends at this time:", &Settings::countdownToTarget);
    QHBoxLayout* pickers = Row(col);
    pickers->addSpacing(24);
    c.targetDate = new QDateEdit(page);
    c.targetDate->setObjectName(QStringLiteral("DateTimePicker2"));
    c.targetDate->setCalendarPopup(true);
    c.targetTime = new QTimeEdit(page);
    c.targetTime->setObjectName(QStringLiteral("DateTimePicker1"));
    c.targetTime->setDisplayFormat(QStringLiteral("HH:mm:ss"));
    pickers->addWidget(c.targetDate);
    pickers->addWidget(c.targetTime);
    c.daily = Box(d, page, pickers, "suiCheckBox30", "Täglich neu", "Daily new",
                  &Settings::countdownDaily);
    pickers->addStretch();
    Watch(d, c.targetDate);
    Watch(d, c.targetTime);
    auto touched = [&d] {
        if (d.armed_) d.targetTouched_ = true;
    };
    QObject::connect(c.target, &QCheckBox::toggled, &d, touched);
    QObject::connect(c.targetDate, &QDateEdit::dateChanged, &d, touched);
    QObject::connect(c.targetTime, &QTimeEdit::timeChanged, &d, touched);
    QObject::connect(c.daily, &QCheckBox::toggled, &d, [&d] { d.UpdateEnabling(); });

    col->addSpacing(8);
    Box(d, page, col, "suiCheckBox29", "Uhr Startet immer von 00:00",
        "Clock allways starts at 00:00", &Settings::startFromZero);
    Box(d, page, col, "suiCheckBox32", "Uhr beginnt bei erreichen von 00:00 automatisch neu",
        "Clock restarts automatically if 00:00 was reached", &Settings::restartAtZero);
    col->addStretch();
    return page;
}

QWidget* SettingsPages::Serial(SettingsDialog& d) {
    QWidget* page = NewPage(d, "TabSheet6");
    QVBoxLayout* col = Column(page);
    col->setSpacing(2);
    auto& c = d.c;
    QHBoxLayout* top = Row(col);
    c.serial =
        Box(d, page, top, "suiCheckBox10",
            "Seriellen Eingang aktivieren:", "Activate serial interface:", &Settings::serialInput);
    c.port = new QComboBox(page);
    c.port->setObjectName(QStringLiteral("suiComboBox2"));
    Hint(c.port, "COM-Port hier wählen", "Select a COM-Port");
    c.port->setMinimumWidth(160);
    top->addWidget(c.port);
    top->addStretch();
    Watch(d, c.port);
    QObject::connect(c.serial, &QCheckBox::toggled, &d, [&d] { d.UpdateEnabling(); });

    auto* condition = new QGroupBox(page);
    Say(condition, " Auswahl der Start-/Stop-Bedingung ", "Select the start/stop condition");
    auto* cl = new QVBoxLayout(condition);
    cl->setSpacing(0);
    QList<QAbstractButton*> dsr;
    const char* dsrTexts[4] = {
        "Start bei DSR = 1 und Stop bei DSR = 0", "Start bei DSR = 0 und Stop bei DSR = 1",
        "Start/Stop  bei Wechsel von DSR 0 -> 1", "Start/Stop  bei Wechsel von DSR 1 -> 0"};
    const char* dsrEnglish[4] = {
        "Start at DSR = 1 and stop at DSR = 0", "Start at DSR = 0 and stop at DSR = 1",
        "Start/Stop at a change of DSR 0 -> 1", "Start/Stop at a change of DSR 1 -> 0"};
    for (int i = 0; i < 4; ++i)
        dsr << Radio(condition, cl, QString("suiRadioButton%1").arg(3 + i).toLatin1().constData(),
                     dsrTexts[i], dsrEnglish[i]);
    Radios(d, dsr, {1, 2, 3, 4}, &Settings::dsrRule);
    Box(d, condition, cl, "suiCheckBox21", "Start einmalig ausführ. bis Zurücksetzen",
        "Start once und count until Reset", &Settings::serialStartOnce);
    col->addWidget(condition);

    auto* cts = new QGroupBox(page);
    Say(cts, " Auswertung einer Signaländerung am CTS-Eingang ",
        " Action triggered by changing signal at CTS-Pin");
    auto* ctl = new QVBoxLayout(cts);
    ctl->setSpacing(0);
    QList<QAbstractButton*> ctsButtons;
    ctsButtons << Radio(cts, ctl, "suiRadioButton7", "Zurücksetzen der Uhr bei 0 -> 1",
                        "Reset the clock at 0 -> 1")
               << Radio(cts, ctl, "suiRadioButton9", "Zurücksetzen der Uhr bei 1 -> 0",
                        "Reset the clock at 1 -> 0")
               << Radio(cts, ctl, "suiRadioButton8", "Zwischenzeit nehmen bei 0 -> 1",
                        "Take an interim time at 0 -> 1")
               << Radio(cts, ctl, "suiRadioButton10", "Zwischenzeit nehmen bei 1 -> 0",
                        "Take an interim time at 1 -> 0");
    // An unset value shows the first button, which Apply then stores.
    Radios(d, ctsButtons, {1, 2, 3, 4}, &Settings::ctsRule, [](int32_t v) {
        return v == 0 ? 0 : v >= 1 && v <= 4 ? v - 1 : -1;
    });
    col->addWidget(cts);

    auto* output = new QGroupBox(page);
    Say(output, "Ausgangssignal beim Starten und Stoppen der Uhr ",
        "Signal output when clock starts/stops");
    auto* ol = new QGridLayout(output);
    ol->setVerticalSpacing(0);
    auto* activate = new QCheckBox(output);
    activate->setObjectName(QStringLiteral("suiCheckBox20"));
    Say(activate, "Aktivieren", "Activate");
    Watch(d, activate);
    Binding b{Binding::Box};
    b.control = activate;
    b.flag = &Settings::serialOutput;
    d.bindings_.push_back(b);
    ol->addWidget(activate, 0, 0, 2, 1);
    auto* lineGroup = new QWidget(output);
    auto* ll = new QVBoxLayout(lineGroup);
    ll->setContentsMargins(0, 0, 0, 0);
    ll->setSpacing(0);
    QRadioButton* dtr = Radio(lineGroup, ll, "suiRadioButton11", "Signal an DTR", "Signal DTR");
    QRadioButton* rts = Radio(lineGroup, ll, "suiRadioButton12", "Signal an RTS", "Signal RTS");
    Radios(d, {dtr, rts}, {1, 2}, &Settings::serialOutputLine,
           [](int32_t v) { return v == 1 ? 0 : 1; });
    ol->addWidget(lineGroup, 0, 1, 2, 1);
    auto* polarityGroup = new QWidget(output);
    auto* pl = new QVBoxLayout(polarityGroup);
    pl->setContentsMargins(0, 0, 0, 0);
    pl->setSpacing(0);
    QRadioButton* rising = Radio(polarityGroup, pl, "suiRadioButton13", "Start 0->1, Stop 1->0",
                                 "Start 0->1, Stop 1->0");
    QRadioButton* falling = Radio(polarityGroup, pl, "suiRadioButton14", "Start 1->0, Stop 0->1",
                                  "Start 1->0, Stop 0->1");
    Binding polarity{Binding::Radio};
    polarity.radios = {rising, falling};
    polarity.values = {1, 0};
    polarity.flag = &Settings::serialOutputRising;
    polarity.buttonFor = [](int32_t v) { return v != 0 ? 0 : 1; };
    Watch(d, rising);
    Watch(d, falling);
    d.bindings_.push_back(polarity);
    ol->addWidget(polarityGroup, 0, 2, 2, 1);
    col->addWidget(output);

    auto* pins = new QLabel(page);
    Say(pins,
        "Pinbelegung der üblichen seriellen Anschlüsse:  "
        "<span style='color:#e00000'>DSR</span> 9-pol. 6, 25-pol. 6 · "
        "<span style='color:#00b000'>CTS</span> 9-pol. 8, 25-pol. 5 · "
        "<span style='color:#0060ff'>GND/Masse</span> 9-pol. 5, 25-pol. 7",
        "Pin assignment of common serial interfaces:  "
        "<span style='color:#e00000'>DSR</span> 9-pin 6, 25-pin 6 · "
        "<span style='color:#00b000'>CTS</span> 9-pin 8, 25-pin 5 · "
        "<span style='color:#0060ff'>Ground</span> 9-pin 5, 25-pin 7");
    pins->setWordWrap(true);
    col->addWidget(pins);
    col->addStretch();
    return page;
}

QWidget* SettingsPages::Adapter(SettingsDialog& d) {
    QWidget* page = NewPage(d, "TabSheet7");
    QVBoxLayout* col = Column(page);
    QLabel* label = Text(page, col,
                         "Name eines Plugins (DLL, zum Einbinden spezieller Hardware in die "
                         "Temparix):",
                         "Name of a PlugIn (DLL, to connect to various hardware):");
    label->setWordWrap(true);
    QHBoxLayout* row = Row(col);
    d.c.adapter = FileField(d, page, row, "suiEdit6", &Settings::adapterPath);
    QPushButton* pick = Dots(page, row, "suiButton13");
    QObject::connect(pick, &QPushButton::clicked, &d, [&d] {
        d.PickFile(d.c.adapter, nullptr,
                   {Said("Programmbibliotheken (*.so)", "Shared libraries (*.so)")}, 0);
    });
    col->addStretch();
    return page;
}

}  // namespace temparix
