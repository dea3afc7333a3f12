#pragma once

#include "setup/setupui.h"

class QLabel;
class QProgressBar;
class QWidget;

namespace temparix::setup {

// The installer's and uninstaller's windows as the steps see them: a status
// line and a progress bar repainted at once, notes and questions as plain
// message boxes with translated captions.
class QtSetupUi final : public SetupUi {
  public:
    QtSetupUi(QWidget* owner, QLabel* status, QProgressBar* progress, const bool& english);
    void Status(const std::string& text) override;
    void Progress(int value) override;
    void Note(const std::string& text) override;
    int Question(const std::string& text) override;
    void Pause(int milliseconds) override;
    std::string Text(const std::string& german) override;

  private:
    QWidget* owner_;
    QLabel* status_;
    QProgressBar* progress_;
    const bool& english_;
};

}  // namespace temparix::setup
