#pragma once

#include "ui/settings/settingspage.h"

class QLineEdit;

namespace temparix {

// "PlugIn DLL": the adapter plug-in loaded for special hardware.
class AdapterPage final : public SettingsPage {
  public:
    explicit AdapterPage(SettingsDialog& dialog);
    // The user typed or picked the adapter's name since the last Apply.
    bool chosen() const;
    void ChoiceTaken();

  private:
    QLineEdit* adapter_ = nullptr;
};

}  // namespace temparix
