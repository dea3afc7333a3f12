/*
 * Builds the settings page that chooses how seconds are subdivided and how many hour digits are
 * shown. Precision creates the controls from top to bottom, keeps the ones needed later in the
 * dialog's c, and ties them to Settings members. Click handlers then keep the three decimal boxes
 * in step with each other and with the two radio buttons.
 */
#include "ui/settings/pagekit.h"

namespace temparix {

QWidget* SettingsPages::Precision(SettingsDialog& d) {
    QWidget* page = NewPage(d, "TabSheet2");
    QVBoxLayout* col = Column(page);
    auto& c = d.c;
    c.decimal =
        Radio(page, col, "suiRadioButton27",
              QT_TRANSLATE_NOOP("Settings", "Anzeige in Sekunden-Zehnerunterteilung (Standard):"));
    auto* boxes = new QVBoxLayout;
    boxes->setContentsMargins(24, 0, 0, 0);
    col->addLayout(boxes);
    c.tenths =
        Box(d, page, boxes, "suiCheckBox1",
            QT_TRANSLATE_NOOP("Settings", "Anzeige zehntel Sekunden"), &Settings::showTenths);
    c.hundredths = Box(d, page, boxes, "suiCheckBox2",
                       QT_TRANSLATE_NOOP("Settings", "Anzeige hundertstel Sekunden"),
                       &Settings::showHundredths);
    c.thousandths = Box(d, page, boxes, "suiCheckBox5",
                        QT_TRANSLATE_NOOP("Settings", "Anzeige tausendstel Sekunden"),
                        &Settings::showThousandths);
    c.forty =
        Radio(page, col, "suiRadioButton28",
              QT_TRANSLATE_NOOP("Settings", "Anzeige in 40 ms Sekunden-Unterteilung (25/Sek)"));
    // A stored 1 selects the decimal button at index 0. Any other value selects the 40 ms button
    // at index 1, so 25 does, and so does 0.
    Radios(d, {c.decimal, c.forty}, {1, 25}, &Settings::secondSubdivision,
           [](int32_t v) { return v == 1 ? 0 : 1; });
    for (QRadioButton* r : {c.decimal, c.forty})
        QObject::connect(r, &QRadioButton::clicked, &d, [&d] { d.UpdatePrecisionBoxes(); });
    // c refers to the dialog's own member, so the handler stays valid after this function returns.
    // setChecked does not emit clicked, so ticks set by code do not run it.
    QObject::connect(c.tenths, &QCheckBox::clicked, &d, [&c] {
        c.hundredths->setEnabled(c.tenths->isChecked());
        c.thousandths->setEnabled(c.hundredths->isChecked() && c.hundredths->isEnabled());
    });
    QObject::connect(c.hundredths, &QCheckBox::clicked, &d,
                     [&c] { c.thousandths->setEnabled(c.hundredths->isChecked()); });

    col->addSpacing(12);
    QHBoxLayout* digits = Row(col);
    Text(page, digits, QT_TRANSLATE_NOOP("Settings", "Anzahl Stellen der Stundenanzeige:"));
    c.hourDigits = List(d, page, digits, "suiComboBox4", {"0", "1", "2", "3", "4", "5"},
                        &Settings::hourDigits);
    Text(page, digits, QT_TRANSLATE_NOOP("Settings", "Stelle(n)"));
    digits->addStretch();
    // armed_ is off while the dialog fills the list, so only a later change sets the flag that
    // makes the dialog zero the clock's time.
    QObject::connect(c.hourDigits, &QComboBox::currentIndexChanged, &d, [&d] {
        if (d.armed_) d.digitsChanged_ = true;
    });
    col->addStretch();
    return page;
}

}  // namespace temparix
