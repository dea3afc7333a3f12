#pragma once

#include "ui/settings/settingspage.h"

class QLabel;
class QLineEdit;

namespace temparix {

// "Station": this program as a station of another Temparix, the clock,
// named by the control link the clock's Live page shows (typed or pasted):
// its time shown here, every command of this program's inputs sent there.
// Said at once whether the text is a link and to which clock; how the link
// stands, every second while the page is open. Empty: a clock of its own.
class StationPage final : public SettingsPage {
  public:
    explicit StationPage(SettingsDialog& dialog);
    void Load(const Settings& settings) override;
    void Apply(Settings& settings) override;
    void Retranslate() override;

  private:
    void ShowVerdict();
    void ShowStatus();

    QLineEdit* link_ = nullptr;
    QLabel* verdict_ = nullptr;
    QLabel* status_ = nullptr;
    std::string loaded_;
};

}  // namespace temparix
