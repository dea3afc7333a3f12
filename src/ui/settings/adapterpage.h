#pragma once

#include "ui/settings/settingspage.h"

class QLineEdit;

namespace temparix {

// "PlugIn DLL": the adapter plug-in loaded for special hardware.
class AdapterPage final : public SettingsPage {
  public:
    explicit AdapterPage(SettingsDialog& dialog);

  private:
    QLineEdit* adapter_ = nullptr;
};

}  // namespace temparix
