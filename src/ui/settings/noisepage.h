#pragma once

#include "ui/settings/settingspage.h"

class QAbstractButton;
class QCheckBox;
class QComboBox;
class QLabel;
class QProgressBar;
class QRadioButton;
class QSlider;

namespace temparix {

class SettingsDialog;
class SettingsHost;

// "Geräusch-Steuerung": the noise control's switch, recording input, volume
// and threshold, the level meter, and the start/stop and lap rules, whose
// radio buttons exclude each other by the page's own rules. The page starts
// and stops the recording through the host as its box is ticked.
class NoisePage final : public SettingsPage {
    Q_OBJECT
  public:
    NoisePage(SettingsDialog& dialog, SettingsHost& host);

    // The switch, input and sliders (rows) and the rules' buttons. The
    // recording inputs are listed once the dialog is opened or the noise
    // control runs, since listing them starts the sound system; the box then
    // follows the recording: a change starts or stops it.
    void Load(const Settings& settings) override;
    void Apply(Settings& settings) override;
    // The recording inputs into the list, `noiseInput` chosen; listing them starts the
    // sound system, so it waits until the page is needed.
    void ListInputs(const Settings& settings);
    // The box was ticked or cleared: recording starts or stops.
    void BoxClicked();
    void SetBox(bool on);
    bool BoxTicked() const;
    void ShowLevel(unsigned level, bool loud, bool stopped);

  private:
    void Click(QAbstractButton* button);

    SettingsHost& host_;
    bool inputsListed_ = false;
    bool loadedOnce_ = false;  // loaded before (at the making)
    QCheckBox* box_ = nullptr;
    QComboBox* input_ = nullptr;
    QSlider* volume_ = nullptr;
    QSlider* threshold_ = nullptr;
    QProgressBar* levelBar_ = nullptr;
    QLabel* green_ = nullptr;
    QLabel* red_ = nullptr;
    // start/stop: none, once, repeated; level above: start, stop; below: start, stop
    QRadioButton* ssNone_ = nullptr;
    QRadioButton* ssOnce_ = nullptr;
    QRadioButton* ssRepeat_ = nullptr;
    QRadioButton* aboveStart_ = nullptr;
    QRadioButton* aboveStop_ = nullptr;
    QRadioButton* belowStart_ = nullptr;
    QRadioButton* belowStop_ = nullptr;
    QRadioButton* lapNone_ = nullptr;
    QRadioButton* lapOnce_ = nullptr;
    QRadioButton* lapRepeat_ = nullptr;
    QRadioButton* lapAbove_ = nullptr;
    QRadioButton* lapBelow_ = nullptr;
    QCheckBox* notFirst_ = nullptr;
};

}  // namespace temparix
