/*
 * Builds the page for the serial port: which input lines start, stop or reset the clock, and which
 * output line signals its start and stop. Most controls are tied to Settings members as rows,
 * which LoadRows and ApplyRows carry in and out. The port list is the exception: Load and Apply
 * handle it by name, because its entries depend on the machine. The list is usable only while the
 * serial input is ticked.
 */
#include "ui/settings/serialpage.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>

#include "ui/settings/pagekit.h"
#include "ui/settings/settingsdialog.h"

namespace temparix {

SerialPage::SerialPage(SettingsDialog& d, const std::vector<std::string>& ports)
    : SettingsPage("TabSheet6", d) {
    QWidget* page = this;
    QVBoxLayout* col = Column();
    col->setSpacing(2);
    QHBoxLayout* top = Row(col);
    serial_ =
        Box(page, top, "suiCheckBox10",
            QT_TRANSLATE_NOOP("Settings", "Seriellen Eingang aktivieren:"), &Settings::serialInput);
    port_ = new QComboBox(page);
    port_->setObjectName(QStringLiteral("suiComboBox2"));
    Hint(port_, QT_TRANSLATE_NOOP("Settings", "COM-Port hier wählen"));
    port_->setMinimumWidth(160);
    top->addWidget(port_);
    for (const std::string& port : ports) port_->addItem(QString::fromStdString(port));
    // Adding the first port selects it by itself, so the selection is cleared; Load decides what
    // is shown.
    port_->setCurrentIndex(-1);
    top->addStretch();
    Watch(port_);
    // toggled also fires when code changes the tick, unlike clicked, so the port list follows the
    // box in both cases.
    QObject::connect(serial_, &QCheckBox::toggled, this, [this] { UpdateEnabling(); });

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
    // The buttons are named suiRadioButton3 to suiRadioButton6. The name is a temporary that lives
    // only until the end of this statement.
    for (int i = 0; i < 4; ++i)
        dsr << Radio(condition, cl, QString("suiRadioButton%1").arg(3 + i).toLatin1().constData(),
                     dsrTexts[i]);
    // Buttons and values pair up by position, so the first text stands for 1 and the fourth for 4.
    Radios(dsr, {1, 2, 3, 4}, &Settings::dsrRule);
    Box(condition, cl, "suiCheckBox21",
        QT_TRANSLATE_NOOP("Settings", "Start einmalig ausführ. bis Zurücksetzen"),
        &Settings::serialStartOnce);
    col->addWidget(condition);

    auto* cts = new QGroupBox(page);
    Say(cts, QT_TRANSLATE_NOOP("Settings", " Auswertung einer Signaländerung am CTS-Eingang "));
    auto* ctl = new QVBoxLayout(cts);
    ctl->setSpacing(0);
    QList<QAbstractButton*> ctsButtons;
    // The order in this list, not the number in the name, decides the stored value:
    // suiRadioButton9 is second and means 2, suiRadioButton8 is third and means 3.
    ctsButtons << Radio(cts, ctl, "suiRadioButton7",
                        QT_TRANSLATE_NOOP("Settings", "Zurücksetzen der Uhr bei 0 -> 1"))
               << Radio(cts, ctl, "suiRadioButton9",
                        QT_TRANSLATE_NOOP("Settings", "Zurücksetzen der Uhr bei 1 -> 0"))
               << Radio(cts, ctl, "suiRadioButton8",
                        QT_TRANSLATE_NOOP("Settings", "Zwischenzeit nehmen bei 0 -> 1"))
               << Radio(cts, ctl, "suiRadioButton10",
                        QT_TRANSLATE_NOOP("Settings", "Zwischenzeit nehmen bei 1 -> 0"));
    // An unset value shows the first button, which Apply then stores.
    Radios(ctsButtons, {1, 2, 3, 4}, &Settings::ctsRule, [](int32_t v) {
        // Values 1 to 4 become the indexes 0 to 3, so a stored 3 selects the third button.
        // Anything else but 0, such as 7, gives -1, which is no button's index.
        return v == 0 ? 0 : v >= 1 && v <= 4 ? v - 1 : -1;
    });
    col->addWidget(cts);

    auto* output = new QGroupBox(page);
    Say(output, QT_TRANSLATE_NOOP("Settings", "Ausgangssignal beim Starten und Stoppen der Uhr "));
    auto* ol = new QGridLayout(output);
    ol->setVerticalSpacing(0);
    auto* activate = new QCheckBox(output);
    activate->setObjectName(QStringLiteral("suiCheckBox20"));
    Say(activate, QT_TRANSLATE_NOOP("Settings", "Aktivieren"));
    Watch(activate);
    // The box sits in a grid cell, so it is made without Box and needs its own Watch and its own
    // row for serialOutput.
    Binding b{Binding::Box};
    b.control = activate;
    b.flag = &Settings::serialOutput;
    AddRow(b);
    ol->addWidget(activate, 0, 0, 2, 1);
    // Radio buttons exclude each other within one parent widget. The line and the polarity each
    // get their own widget, so that choosing RTS does not clear the choice of polarity.
    auto* lineGroup = new QWidget(output);
    auto* ll = new QVBoxLayout(lineGroup);
    ll->setContentsMargins(0, 0, 0, 0);
    ll->setSpacing(0);
    QRadioButton* dtr =
        Radio(lineGroup, ll, "suiRadioButton11", QT_TRANSLATE_NOOP("Settings", "Signal an DTR"));
    QRadioButton* rts =
        Radio(lineGroup, ll, "suiRadioButton12", QT_TRANSLATE_NOOP("Settings", "Signal an RTS"));
    // Only a stored 1 selects DTR; 2 and any other value, 0 included, select RTS.
    Radios({dtr, rts}, {1, 2}, &Settings::serialOutputLine,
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
    // The setting is a flag rather than a number, so this row is filled by hand: the rising button
    // stands for 1 and the falling one for 0.
    Binding polarity{Binding::Radio};
    polarity.radios = {rising, falling};
    polarity.values = {1, 0};
    polarity.flag = &Settings::serialOutputRising;
    polarity.buttonFor = [](int32_t v) { return v != 0 ? 0 : 1; };
    Watch(rising);
    Watch(falling);
    AddRow(polarity);
    ol->addWidget(polarityGroup, 0, 2, 2, 1);
    col->addWidget(output);

    auto* pins = new QLabel(page);
    // The label recognises the span tags as rich text, so a translation has to keep them for the
    // coloured line names to appear.
    Say(pins,
        QT_TRANSLATE_NOOP("Settings",
                          "Pinbelegung der üblichen seriellen Anschlüsse:  "
                          "<span style='color:#e00000'>DSR</span> 9-pol. 6, 25-pol. 6 · "
                          "<span style='color:#00b000'>CTS</span> 9-pol. 8, 25-pol. 5 · "
                          "<span style='color:#0060ff'>GND/Masse</span> 9-pol. 5, 25-pol. 7"));
    pins->setWordWrap(true);
    col->addWidget(pins);
    col->addStretch();
}

void SerialPage::Load(const Settings& s) {
    // The rows are loaded first, because UpdateEnabling below reads the tick that they set.
    LoadRows(s);
    // Ports: the stored one, or the first when none is stored; a port gone selects nothing.
    if (s.serialPort.empty())
        port_->setCurrentIndex(port_->count() > 0 ? 0 : -1);
    else
        port_->setCurrentIndex(
            port_->findText(QString::fromStdString(s.serialPort), Qt::MatchExactly));
    // toggled fires only when the tick really changes, so a load that leaves it as it was needs
    // this call.
    UpdateEnabling();
}

void SerialPage::Apply(Settings& s) {
    ApplyRows(s);
    // With no selection the stored name is left alone, so a port that is absent for now is not
    // forgotten when other settings are applied.
    if (port_->currentIndex() >= 0) s.serialPort = port_->currentText().toStdString();
}

void SerialPage::UpdateEnabling() {
    port_->setEnabled(serial_->isChecked());
}

}  // namespace temparix
