/*
 * Builds and runs the page for the second's subdivision and the hour digits. The constructor ties
 * the controls to Settings members, Load fills them from the settings, and UpdateBoxes brings the
 * decimal boxes into line with the chosen radio button. A change to the hour digits is also
 * reported to the dialog, which needs to know about it beyond the stored value.
 */
#include "ui/settings/precisionpage.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QRadioButton>

#include "ui/settings/pagekit.h"
#include "ui/settings/settingsdialog.h"

namespace temparix {

PrecisionPage::PrecisionPage(SettingsDialog& d) : SettingsPage("TabSheet2", d) {
    QWidget* page = this;
    QVBoxLayout* col = Column();
    decimal_ =
        Radio(page, col, "suiRadioButton27",
              QT_TRANSLATE_NOOP("Settings", "Anzeige in Sekunden-Zehnerunterteilung (Standard):"));
    auto* boxes = new QVBoxLayout;
    boxes->setContentsMargins(24, 0, 0, 0);
    col->addLayout(boxes);
    tenths_ = Box(page, boxes, "suiCheckBox1",
                  QT_TRANSLATE_NOOP("Settings", "Anzeige zehntel Sekunden"), &Settings::showTenths);
    hundredths_ = Box(page, boxes, "suiCheckBox2",
                      QT_TRANSLATE_NOOP("Settings", "Anzeige hundertstel Sekunden"),
                      &Settings::showHundredths);
    thousandths_ = Box(page, boxes, "suiCheckBox5",
                       QT_TRANSLATE_NOOP("Settings", "Anzeige tausendstel Sekunden"),
                       &Settings::showThousandths);
    forty_ =
        Radio(page, col, "suiRadioButton28",
              QT_TRANSLATE_NOOP("Settings", "Anzeige in 40 ms Sekunden-Unterteilung (25/Sek)"));
    // The function turns a stored value into a button index: 1 gives 0, the decimal button, and
    // everything else gives 1, the 40 ms button.
    Radios({decimal_, forty_}, {1, 25}, &Settings::secondSubdivision,
           [](int32_t v) { return v == 1 ? 0 : 1; });
    // clicked is emitted for the user's clicks but not for setChecked, so loading a value does not
    // reach UpdateBoxes this way; Load calls it itself.
    for (QRadioButton* r : {decimal_, forty_})
        QObject::connect(r, &QRadioButton::clicked, this, [this] { UpdateBoxes(); });
    QObject::connect(tenths_, &QCheckBox::clicked, this, [this] {
        hundredths_->setEnabled(tenths_->isChecked());
        thousandths_->setEnabled(hundredths_->isChecked() && hundredths_->isEnabled());
    });
    QObject::connect(hundredths_, &QCheckBox::clicked, this,
                     [this] { thousandths_->setEnabled(hundredths_->isChecked()); });

    col->addSpacing(12);
    QHBoxLayout* digits = Row(col);
    Text(page, digits, QT_TRANSLATE_NOOP("Settings", "Anzahl Stellen der Stundenanzeige:"));
    QComboBox* hourDigits =
        List(page, digits, "suiComboBox4", {"0", "1", "2", "3", "4", "5"}, &Settings::hourDigits);
    Text(page, digits, QT_TRANSLATE_NOOP("Settings", "Stelle(n)"));
    digits->addStretch();
    QObject::connect(hourDigits, &QComboBox::currentIndexChanged, this, [this] {
        // The dialog is disarmed while FillControls loads the pages, so loading a different digit
        // count is not taken for a change by the user.
        if (dialog_.armed()) dialog_.NoteDigitsChanged();
    });
    col->addStretch();
}

void PrecisionPage::Load(const Settings& s) {
    // The rows come first, because the steps below read the ticks and the radio button that they
    // set.
    LoadRows(s);
    tenths_->setEnabled(true);
    hundredths_->setEnabled(tenths_->isChecked());
    thousandths_->setEnabled(hundredths_->isChecked() && hundredths_->isEnabled());
    UpdateBoxes();
}

void PrecisionPage::UpdateBoxes() {
    // A 40 ms step is 0.04 s, so two decimals show it exactly, as in 0.04, 0.08 and 0.12, and a
    // third would stay 0. setChecked does not emit clicked, so the handlers that link the boxes do
    // not run here.
    if (forty_->isChecked()) {
        tenths_->setChecked(true);
        hundredths_->setChecked(true);
        thousandths_->setChecked(false);
    }
    const bool decimal = decimal_->isChecked();
    for (QCheckBox* b : {tenths_, hundredths_, thousandths_}) b->setEnabled(decimal);
}

}  // namespace temparix
