#pragma once

#include "ui/settings/settingspage.h"

class QCheckBox;
class QComboBox;
class QRadioButton;

namespace temparix {

// "Anzeige": decimal parts of a second (tenths, hundredths, thousandths, each
// only below the one before) or 40 ms parts, and the hour digits.
class PrecisionPage final : public SettingsPage {
  public:
    explicit PrecisionPage(SettingsDialog& dialog);
    void Load(const Settings& settings) override;

  private:
    // 40 ms parts tick tenths and hundredths and clear thousandths; the
    // boxes are open only with decimal parts.
    void UpdateBoxes();

    QRadioButton* decimal_ = nullptr;
    QRadioButton* forty_ = nullptr;
    QCheckBox* tenths_ = nullptr;
    QCheckBox* hundredths_ = nullptr;
    QCheckBox* thousandths_ = nullptr;
};

}  // namespace temparix
