#pragma once

#include <QWidget>
#include <memory>

#include "setup/installer.h"
#include "setup/qtsetupui.h"

class QLabel;
class QPushButton;

namespace temparix::setup {

// The uninstaller window. Closing it after the uninstallation starts the
// self-deletion, which removes the uninstaller and its folder once it has ended.
class UninstallWindow final : public QWidget {
    Q_OBJECT
  public:
    UninstallWindow(std::string product, std::string self, SetupPlaces places);
    bool done() const { return done_; }

  public slots:
    void RunUninstallation();

  protected:
    void closeEvent(QCloseEvent* event) override;

  private:
    std::string product_;
    std::string self_;
    std::string folder_;
    SetupPlaces places_;
    bool english_ = true;
    bool done_ = false;
    std::unique_ptr<QtSetupUi> ui_;
    QPushButton* begin_;
    QPushButton* cancel_;
    QLabel* status_;
};

}  // namespace temparix::setup
