#pragma once

#include <QStringList>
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

    // The lock-out lists and the log's path, at each opening; the boxes are rows.
    void Opening(const Settings& settings) override;
    // The boxes and the lock-out times; a typed time that is no entry is refused.
    void Apply(Settings& settings) override;
    // After the other pages' effects: each refused time is said.
    void SayRefusedTime();

  private:
    void UpdateEnabling();

    SettingsHost& host_;
    QLabel* logPath_ = nullptr;
    QCheckBox* release_ = nullptr;
    QCheckBox* releaseByStop_ = nullptr;
    // `startStopLockout`, `lapLockoutAfterStartStop`, `lapLockout`, `lapFreeze`: the order Apply
    // takes them in
    std::array<QComboBox*, 4> lockOuts_{};
    QStringList refused_;
};

}  // namespace temparix
