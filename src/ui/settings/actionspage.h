#pragma once

#include "ui/settings/settingspage.h"

class QCheckBox;
class QComboBox;
class QLineEdit;

namespace temparix {

// "Aktionen": what happens at the action time (once or repeated): a message,
// shutting down, the serial lines, a sound, a program or document; blinking
// and stopping at their times; speech; the time to the clipboard and into the
// spreadsheet at Stop and at a lap.
class ActionsPage final : public SettingsPage {
  public:
    explicit ActionsPage(SettingsDialog& dialog);
    void Load(const Settings& settings) override;
    void Opening(const Settings& settings) override;
    void Apply(Settings& settings) override;

  private:
    // The cell moves are open only with their spreadsheet box ticked.
    void UpdateEnabling();

    TimeCopy action_{.parts = {&Settings::actionHours, &Settings::actionMinutes,
                               &Settings::actionSeconds, &Settings::actionHundredths}};
    TimeCopy blink_{.parts = {&Settings::blinkHours, &Settings::blinkMinutes,
                              &Settings::blinkSeconds, &Settings::blinkHundredths}};
    TimeCopy stop_{.parts = {&Settings::stopHours, &Settings::stopMinutes, &Settings::stopSeconds,
                             &Settings::stopHundredths}};
    QLineEdit* sound_ = nullptr;
    QLineEdit* program_ = nullptr;
    QCheckBox* excelStop_ = nullptr;
    QComboBox* excelStopMove_ = nullptr;
    QCheckBox* excelLap_ = nullptr;
    QComboBox* excelLapMove_ = nullptr;
    QCheckBox* excelNewLine_ = nullptr;
};

}  // namespace temparix
