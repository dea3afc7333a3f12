#pragma once

#include <QDateTime>
#include <memory>

#include "ui/settings/settingspage.h"

class QCheckBox;
class QDateEdit;
class QRadioButton;
class QTimeEdit;

namespace temparix {

class Autostart;

// "Autostart": the desktop's autostart entry, the clock starting at program
// start from a time, up or down, a countdown to a target day and time (or a
// daily one), and starting from 00:00 or again at 00:00.
class AutostartPage final : public SettingsPage {
  public:
    AutostartPage(SettingsDialog& dialog, std::unique_ptr<Autostart> entry);
    ~AutostartPage() override;

    void Load(const Settings& settings) override;
    // The autostart entry first (its failure is said), then the values.
    void Apply(Settings& settings) override;
    void Retranslate() override;
    // After Apply: a target the user set that lies in the past is said.
    void WarnOfPastTarget(const Settings& settings);

  private:
    void FillTarget(const Settings& settings);
    void UpdateEnabling();

    std::unique_ptr<Autostart> entry_;
    TimeCopy start_{.parts = {&Settings::autostartHours, &Settings::autostartMinutes,
                              &Settings::autostartSeconds, &Settings::autostartHundredths}};
    QCheckBox* autostart_ = nullptr;
    QCheckBox* startWith_ = nullptr;
    QRadioButton* up_ = nullptr;
    QRadioButton* down_ = nullptr;
    QCheckBox* target_ = nullptr;
    QDateEdit* targetDate_ = nullptr;
    QTimeEdit* targetTime_ = nullptr;
    QCheckBox* daily_ = nullptr;
    bool targetShowable_ = true;  // the stored target is a date the pickers hold
    QDateTime filledTarget_;
};

}  // namespace temparix
