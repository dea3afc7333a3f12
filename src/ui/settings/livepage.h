#pragma once

#include "ui/settings/settingspage.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QSpinBox;

namespace temparix {

// "Live-Ansicht": the running clock served to browsers on the network. On or
// off, the port, all interfaces or this machine only, the view and control
// links with their tokens (each can be made anew), and the view link as a QR
// code for a phone's camera. The server follows the settings after Apply.
class LivePage final : public SettingsPage {
  public:
    explicit LivePage(SettingsDialog& dialog);
    void Load(const Settings& settings) override;
    void Apply(Settings& settings) override;
    void Retranslate() override;

  private:
    void ShowLinks();
    void ShowStations();
    QString Link(const QString& path, const QString& token) const;

    QCheckBox* on_ = nullptr;
    QSpinBox* port_ = nullptr;
    QRadioButton* everywhere_ = nullptr;
    QRadioButton* thisMachine_ = nullptr;
    QString otherAddress_;  // a stored address neither choice names, kept until one is picked
    QLineEdit* viewLink_ = nullptr;
    QLineEdit* controlLink_ = nullptr;
    QLabel* qr_ = nullptr;
    QLabel* status_ = nullptr;
    QLabel* stations_ = nullptr;  // the stations following this clock
    QString viewToken_;
    QString controlToken_;
};

}  // namespace temparix
