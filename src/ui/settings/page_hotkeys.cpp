/*
 * Builds four settings pages: system-wide hotkeys, autostart with the countdown target, the serial
 * port, and the hardware plugin. The builders return the finished page and leave control pointers
 * in d.c, controls tied to Settings members, and signal connections with the dialog as context,
 * which end when the dialog is destroyed. Helpers such as Box and Radios cover the ordinary cases;
 * Serial writes out a Binding by hand where they do not fit. The builders only set up controls:
 * the work behind a click is left to the dialog's own methods.
 */
#include <QDateEdit>
#include <QGridLayout>
#include <QTimeEdit>

#include "ui/settings/pagekit.h"

namespace temparix {

QWidget* SettingsPages::Hotkeys(SettingsDialog& d) {
    QWidget* page = NewPage(d, "TabSheet4");
    QVBoxLayout* col = Column(page);
    Text(page, col,
         QT_TRANSLATE_NOOP("Settings", "Stellen Sie hier systemweite Tastenkombinationen"));
    Text(page, col, QT_TRANSLATE_NOOP("Settings", "zum Bedienen der Uhr ein:"));
    col->addSpacing(8);
    struct Field {
        SettingsDialog::Hotkey which;
        const char* field;
        const char* button;
        const char* text;
    };
    // Page order; the numbers are the functions'.
    const Field fields[] = {
        {SettingsDialog::kStartStop, "suiEdit3", "suiButton6",
         QT_TRANSLATE_NOOP("Settings", "Starten und Stoppen:")},
        {SettingsDialog::kSendKey, "suiEdit8", "suiButton16",
         QT_TRANSLATE_NOOP("Settings", "Tastencode senden bei Start/Stop:")},
        {SettingsDialog::kReset, "suiEdit4", "suiButton7",
         QT_TRANSLATE_NOOP("Settings", "Zurücksetzen:")},
        {SettingsDialog::kLap, "suiEdit7", "suiButton15",
         QT_TRANSLATE_NOOP("Settings", "Zwischenzeit nehmen:")},
        {SettingsDialog::kTransparent, "suiEdit5", "suiButton11",
         QT_TRANSLATE_NOOP("Settings", "Umschalten Transparent ja/nein:")},
        {SettingsDialog::kCopyTime, "suiEdit9", "suiButton18",
         QT_TRANSLATE_NOOP("Settings", "Zeit in die Zwischenablage übernehmen:")},
    };
    for (const Field& f : fields) {
        Text(page, col, f.text);
        QHBoxLayout* row = Row(col);
        auto* field = new QLineEdit(page);
        field->setObjectName(QLatin1String(f.field));
        // Read-only and without focus, so a hotkey can be neither typed into the field nor reached
        // by Tab; on this page the button and its EditHotkey call are the way to change it.
        field->setReadOnly(true);
        field->setFocusPolicy(Qt::NoFocus);
        row->addWidget(field);
        QPushButton* button =
            Dots(page, row, f.button, QT_TRANSLATE_NOOP("Settings", "Hotkey wählen"));
        d.c.hotkeyFields[f.which] = field;
        d.c.hotkeyButtons[f.which] = button;
        // Copied because the click comes after this method has returned: f refers into the local
        // array fields, which is gone by then. The dialog may be captured by reference, as the
        // connection ends with it.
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
    // No Settings member stands behind this box, hence nullptr. The member named autostart belongs
    // to the next box, the clock's start value, and not to starting with Windows.
    c.autostart = Box(d, page, col, "suiCheckBox8",
                      QT_TRANSLATE_NOOP("Settings", "Temparix mit Windows starten"), nullptr);
    col->addSpacing(8);
    QHBoxLayout* start = Row(col);
    c.startWith = Box(d, page, start, "suiCheckBox9",
                      QT_TRANSLATE_NOOP("Settings", "Uhr beginnt bei Programmstart mit"),
                      &Settings::autostart);
    Time(d, page, start, 1, "Label13", "suiButton9",
         QT_TRANSLATE_NOOP("Settings", "Startzeit wählen"));
    start->addStretch();
    QHBoxLayout* direction = Row(col);
    direction->addSpacing(24);
    Text(page, direction, QT_TRANSLATE_NOOP("Settings", "und zählt dann automatisch"));
    c.up = Radio(page, direction, "suiRadioButton1", QT_TRANSLATE_NOOP("Settings", "hoch"));
    c.down = Radio(page, direction, "suiRadioButton2",
                   QT_TRANSLATE_NOOP("Settings", "runter (Countdown)"));
    direction->addStretch();
    // The up button stores 1 and the down button 2. The function goes the other way, from the
    // stored value to the button's place: 1 gives 0, up, and everything else, 0 included, gives 1,
    // down.
    Radios(d, {c.up, c.down}, {1, 2}, &Settings::autostartDirection,
           [](int32_t v) { return v == 1 ? 0 : 1; });
    QObject::connect(c.startWith, &QCheckBox::toggled, &d, [&d] { d.UpdateEnabling(); });

    col->addSpacing(8);
    c.target = Box(d, page, col, "suiCheckBox17",
                   QT_TRANSLATE_NOOP("Settings", "Countdown zählen, der zu dieser Zeit endet:"),
                   &Settings::countdownToTarget);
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
    c.daily = Box(d, page, pickers, "suiCheckBox30", QT_TRANSLATE_NOOP("Settings", "Täglich neu"),
                  &Settings::countdownDaily);
    pickers->addStretch();
    // The pickers are made by hand and not by a helper that takes a Settings member, so Watch has
    // to be called for them here, and no binding is added for their values.
    Watch(d, c.targetDate);
    Watch(d, c.targetTime);
    // Notes that the target box, date or time was changed. Their signals also fire when code sets
    // the controls, so only a change made while armed_ is set counts. The flag is only raised
    // here; clearing it is not this handler's job.
    auto touched = [&d] {
        if (d.armed_) d.targetTouched_ = true;
    };
    QObject::connect(c.target, &QCheckBox::toggled, &d, touched);
    QObject::connect(c.targetDate, &QDateEdit::dateChanged, &d, touched);
    QObject::connect(c.targetTime, &QTimeEdit::timeChanged, &d, touched);
    QObject::connect(c.daily, &QCheckBox::toggled, &d, [&d] { d.UpdateEnabling(); });

    col->addSpacing(8);
    Box(d, page, col, "suiCheckBox29", QT_TRANSLATE_NOOP("Settings", "Uhr Startet immer von 00:00"),
        &Settings::startFromZero);
    Box(d, page, col, "suiCheckBox32",
        QT_TRANSLATE_NOOP("Settings", "Uhr beginnt bei erreichen von 00:00 automatisch neu"),
        &Settings::restartAtZero);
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
            QT_TRANSLATE_NOOP("Settings", "Seriellen Eingang aktivieren:"), &Settings::serialInput);
    // The port list is created without entries and without a binding; only its place in d.c leads
    // to it later.
    c.port = new QComboBox(page);
    c.port->setObjectName(QStringLiteral("suiComboBox2"));
    Hint(c.port, QT_TRANSLATE_NOOP("Settings", "COM-Port hier wählen"));
    c.port->setMinimumWidth(160);
    top->addWidget(c.port);
    top->addStretch();
    Watch(d, c.port);
    QObject::connect(c.serial, &QCheckBox::toggled, &d, [&d] { d.UpdateEnabling(); });

    // In Qt, radio buttons with the same parent exclude each other. The DSR and CTS buttons each
    // have their own group box as parent, so one choice from either set can stand at the same
    // time.
    auto* condition = new QGroupBox(page);
    Say(condition, QT_TRANSLATE_NOOP("Settings", " Auswahl der Start-/Stop-Bedingung "));
    auto* cl = new QVBoxLayout(condition);
    cl->setSpacing(0);
    QList<QAbstractButton*> dsr;
    const char* dsrTexts[4] = {
        QT_TRANSLATE_NOOP("Settings", "Start bei DSR = 1 und Stop bei DSR = 0"),
        QT_TRANSLATE_NOOP("Settings", "Start bei DSR = 0 und Stop bei DSR = 1"),
        QT_TRANSLATE_NOOP("Settings", "Start/Stop  bei Wechsel von DSR 0 -> 1"),
        QT_TRANSLATE_NOOP("Settings", "Start/Stop  bei Wechsel von DSR 1 -> 0")};
    // Names run from suiRadioButton3 to suiRadioButton6. The temporary behind constData lives
    // until the whole statement ends, and so through the Radio call; a pointer stored beforehand
    // would dangle.
    for (int i = 0; i < 4; ++i)
        dsr << Radio(condition, cl, QString("suiRadioButton%1").arg(3 + i).toLatin1().constData(),
                     dsrTexts[i]);
    Radios(d, dsr, {1, 2, 3, 4}, &Settings::dsrRule);
    Box(d, condition, cl, "suiCheckBox21",
        QT_TRANSLATE_NOOP("Settings", "Start einmalig ausführ. bis Zurücksetzen"),
        &Settings::serialStartOnce);
    col->addWidget(condition);

    auto* cts = new QGroupBox(page);
    Say(cts, QT_TRANSLATE_NOOP("Settings", " Auswertung einer Signaländerung am CTS-Eingang "));
    auto* ctl = new QVBoxLayout(cts);
    ctl->setSpacing(0);
    QList<QAbstractButton*> ctsButtons;
    // The stored value follows the place in this list, not the number in the name: suiRadioButton9
    // is second and stands for 2, suiRadioButton8 is third and stands for 3.
    ctsButtons << Radio(cts, ctl, "suiRadioButton7",
                        QT_TRANSLATE_NOOP("Settings", "Zurücksetzen der Uhr bei 0 -> 1"))
               << Radio(cts, ctl, "suiRadioButton9",
                        QT_TRANSLATE_NOOP("Settings", "Zurücksetzen der Uhr bei 1 -> 0"))
               << Radio(cts, ctl, "suiRadioButton8",
                        QT_TRANSLATE_NOOP("Settings", "Zwischenzeit nehmen bei 0 -> 1"))
               << Radio(cts, ctl, "suiRadioButton10",
                        QT_TRANSLATE_NOOP("Settings", "Zwischenzeit nehmen bei 1 -> 0"));
    // An unset value shows the first button, which Apply then stores.
    Radios(d, ctsButtons, {1, 2, 3, 4}, &Settings::ctsRule, [](int32_t v) {
        // A stored 3 gives place 2, the third button; a value outside 0 to 4, such as 7, gives -1,
        // which is no button's place.
        return v == 0 ? 0 : v >= 1 && v <= 4 ? v - 1 : -1;
    });
    col->addWidget(cts);

    auto* output = new QGroupBox(page);
    Say(output, QT_TRANSLATE_NOOP("Settings", "Ausgangssignal beim Starten und Stoppen der Uhr "));
    auto* ol = new QGridLayout(output);
    ol->setVerticalSpacing(0);
    // This box sits in a grid cell two rows high, so it is put together step by step: name,
    // caption, Watch and Binding all have to be done here.
    auto* activate = new QCheckBox(output);
    activate->setObjectName(QStringLiteral("suiCheckBox20"));
    Say(activate, QT_TRANSLATE_NOOP("Settings", "Aktivieren"));
    Watch(d, activate);
    Binding b{Binding::Box};
    b.control = activate;
    b.flag = &Settings::serialOutput;
    d.bindings_.push_back(b);
    ol->addWidget(activate, 0, 0, 2, 1);
    // A parent of its own keeps this pair apart from the polarity pair. With output as the common
    // parent all four buttons would form one exclusive set, and choosing DTR would clear the
    // chosen polarity.
    auto* lineGroup = new QWidget(output);
    auto* ll = new QVBoxLayout(lineGroup);
    ll->setContentsMargins(0, 0, 0, 0);
    ll->setSpacing(0);
    QRadioButton* dtr =
        Radio(lineGroup, ll, "suiRadioButton11", QT_TRANSLATE_NOOP("Settings", "Signal an DTR"));
    QRadioButton* rts =
        Radio(lineGroup, ll, "suiRadioButton12", QT_TRANSLATE_NOOP("Settings", "Signal an RTS"));
    Radios(d, {dtr, rts}, {1, 2}, &Settings::serialOutputLine,
           [](int32_t v) { return v == 1 ? 0 : 1; });
    ol->addWidget(lineGroup, 0, 1, 2, 1);
    auto* polarityGroup = new QWidget(output);
    auto* pl = new QVBoxLayout(polarityGroup);
    pl->setContentsMargins(0, 0, 0, 0);
    pl->setSpacing(0);
    QRadioButton* rising = Radio(polarityGroup, pl, "suiRadioButton13",
                                 QT_TRANSLATE_NOOP("Settings", "Start 0->1, Stop 1->0"));
    QRadioButton* falling = Radio(polarityGroup, pl, "suiRadioButton14",
                                  QT_TRANSLATE_NOOP("Settings", "Start 1->0, Stop 0->1"));
    // Here two radio buttons stand for a flag, so the binding is written out: rising stores 1 and
    // falling 0, and buttonFor shows rising for any value but 0.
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
    // QLabel recognises the span tags and shows the text as rich text. A translation has to keep
    // them, or the signal names lose their colours.
    Say(pins,
        QT_TRANSLATE_NOOP("Settings",
                          "Pinbelegung der üblichen seriellen Anschlüsse:  "
                          "<span style='color:#e00000'>DSR</span> 9-pol. 6, 25-pol. 6 · "
                          "<span style='color:#00b000'>CTS</span> 9-pol. 8, 25-pol. 5 · "
                          "<span style='color:#0060ff'>GND/Masse</span> 9-pol. 5, 25-pol. 7"));
    pins->setWordWrap(true);
    col->addWidget(pins);
    col->addStretch();
    return page;
}

QWidget* SettingsPages::Adapter(SettingsDialog& d) {
    QWidget* page = NewPage(d, "TabSheet7");
    QVBoxLayout* col = Column(page);
    QLabel* label =
        Text(page, col,
             QT_TRANSLATE_NOOP("Settings",
                               "Name eines Plugins (DLL, zum Einbinden spezieller Hardware in die "
                               "Temparix):"));
    label->setWordWrap(true);
    QHBoxLayout* row = Row(col);
    d.c.adapter = FileField(d, page, row, "suiEdit6", &Settings::adapterPath);
    QPushButton* pick = Dots(page, row, "suiButton13");
    // The filter text goes through Said at each click, not once while the page is built.
    QObject::connect(pick, &QPushButton::clicked, &d, [&d] {
        d.PickFile(d.c.adapter, nullptr,
                   {Said(QT_TRANSLATE_NOOP("Settings", "Programmbibliotheken (*.so)"))}, 0);
    });
    col->addStretch();
    return page;
}

}  // namespace temparix
