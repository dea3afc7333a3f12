#pragma once

#include <string>
#include <vector>

#include "ui/settings/settingspage.h"

class QCheckBox;
class QComboBox;

namespace temparix {

// "Serielles Interface": the serial input and its port, the DSR start/stop
// rule, the CTS rule, the output line pulsed at start and stop, and the pins.
class SerialPage final : public SettingsPage {
  public:
    // `ports`: the ports the system has, listed once when the dialog is made.
    SerialPage(SettingsDialog& dialog, const std::vector<std::string>& ports);
    void Load(const Settings& settings) override;
    void Apply(Settings& settings) override;

  private:
    void UpdateEnabling();

    QCheckBox* serial_ = nullptr;
    QComboBox* port_ = nullptr;
};

}  // namespace temparix
