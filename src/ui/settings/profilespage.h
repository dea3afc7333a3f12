#pragma once

#include "ui/settings/settingspage.h"

class QComboBox;

namespace temparix {

class SettingsDialog;
class SettingsHost;

// "Profile": the profile in use, a switch to another (the one in use is
// saved first; a failed save keeps it), and saving the settings under the
// profile chosen.
class ProfilesPage final : public SettingsPage {
    Q_OBJECT
  public:
    ProfilesPage(SettingsDialog& dialog, SettingsHost& host);

    void Opening(const Settings& settings) override;  // the profile in use chosen
    void Apply(Settings&) override {}                 // a switch takes effect at once

  private:
    void Switch(int index);
    void SaveAs();
    void Choose(int index);  // the list's choice, set by the page: no switch

    SettingsHost& host_;
    QComboBox* profile_ = nullptr;
    bool choosing_ = false;
};

}  // namespace temparix
