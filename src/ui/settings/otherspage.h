#pragma once

#include <array>

#include "ui/settings/settingspage.h"

class QCheckBox;
class QComboBox;
class QLabel;

namespace temparix {

class SettingsDialog;
class SettingsHost;

// "Sonstiges": the event log and where it goes, Reset without the preset
// dialog, the release key, the four lock-out and freeze times (a list each,
// two of them open to typing), and two switches of the clock's form.
class OthersPage final : public SettingsPage {
    Q_OBJECT
  public:
    OthersPage(SettingsDialog& dialog, SettingsHost& host);

    // The lock-out lists and the log's path; the boxes are rows of the dialog's table.
    void Load(const Settings& settings) override;
    // The lock-out times; a typed time that is no entry is said and refused.
    void Apply(Settings& settings) override;

  private:
    void UpdateEnabling();

    SettingsHost& host_;
    QLabel* logPath_ = nullptr;
    QCheckBox* release_ = nullptr;
    QCheckBox* releaseByStop_ = nullptr;
    // i84, i98, i89, i91: the order Apply takes them in
    std::array<QComboBox*, 4> lockOuts_{};
};

}  // namespace temparix
