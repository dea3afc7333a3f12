/*
 * Declares the installer window, which holds the configuration, the target places and the widgets
 * a run takes its choices from. Its private methods react to the buttons, and RunInstallation does
 * the work.
 */
#pragma once

#include <QWidget>
#include <memory>

#include "setup/installer.h"
#include "setup/installerconfig.h"
#include "setup/qtsetupui.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QGroupBox;

namespace temparix::setup {

// The installer window: where to install, what to add, and the run itself.
class InstallerWindow final : public QWidget {
    Q_OBJECT
  public:
    struct Options {
        bool autostart = false;
        std::string directory;  // "-directory": install and base directory
    };
    InstallerWindow(InstallerConfig config, std::string installerPath, SetupPlaces places,
                    Options options);
    ~InstallerWindow() override;

    QString installDirectory() const;

  public slots:
    // Called by name through invokeMethod, so it must stay a slot and keep its name; the compiler
    // does not notice a mismatch.
    void RunInstallation();

  private:
    void Retranslate();
    void Browse();
    void BeginClicked();

    InstallerConfig config_;
    std::string installerPath_;
    SetupPlaces places_;
    std::string baseDirectory_;
    bool english_ = false;
    // Null until late in the constructor. It refers to english_, which is declared earlier and so
    // is destroyed later.
    std::unique_ptr<QtSetupUi> ui_;

    // Owned by their Qt parents and deleted with the window, never by hand.
    QGroupBox* frame_;
    QLabel* directoryLabel_;
    QLineEdit* directory_;
    QPushButton* browse_;
    QCheckBox* desktop_;
    QCheckBox* menu_;
    QCheckBox* start_;
    QPushButton* begin_;
    QPushButton* close_;
    QGroupBox* languageBox_;
    QRadioButton* german_;
    QRadioButton* englishButton_;
    QLabel* status_;
    QProgressBar* progress_;
    QLabel* notice_;
    QLabel* link_;
};

}  // namespace temparix::setup
