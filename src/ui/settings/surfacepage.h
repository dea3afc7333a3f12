#pragma once

#include "ui/settings/settingspage.h"

class QCheckBox;
class QComboBox;
class QFontComboBox;
class QLabel;
class QPushButton;

namespace temparix {

// "Oberfläche": the clock's colours, always on top, the digits' font, the
// skin, and the desktop cover with its colour or picture.
class SurfacePage final : public SettingsPage {
  public:
    explicit SurfacePage(SettingsDialog& dialog);

    void Load(const Settings& settings) override;
    void Opening(const Settings& settings) override;  // the skin in use
    void Apply(Settings& settings) override;

    QString fontName() const;
    int skinChoice() const { return skinChoice_; }
    int coverMode() const { return coverMode_; }
    bool coverTicked() const;
    // The picture's thumbnail in picture mode, the colour swatch otherwise.
    void ShowCoverChoice(int mode, const QString& picture);

  private:
    QFontComboBox* font_ = nullptr;
    QComboBox* skin_ = nullptr;
    QCheckBox* cover_ = nullptr;
    ColourSwatch* coverColour_ = nullptr;
    QLabel* thumbnail_ = nullptr;
    QLabel* stayOnTopNote_ = nullptr;
    int skinChoice_ = 4;
    int coverMode_ = 0;
    QString pickedPicture_;
};

}  // namespace temparix
