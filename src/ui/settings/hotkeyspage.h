#pragma once

#include <array>

#include "ui/settings/settingspage.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;

namespace temparix {

// "Hotkeys": the five system-wide keys and the key code sent at Start/Stop,
// each picked in the hotkey dialog and in force at once.
class HotkeysPage final : public SettingsPage {
  public:
    // The six fields in page order; the number is the one the host's SetHotkey gets.
    enum Hotkey { kStartStop, kSendKey, kReset, kLap, kTransparent, kCopyTime, kHotkeyCount };

    explicit HotkeysPage(SettingsDialog& dialog);
    void Opening(const Settings& settings) override;  // the keys in force

  protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

  private:
    void Edit(Hotkey which);
    // What the desktop answered so far: it may answer while the page is open.
    void ShowDesktopAnswer();

    std::array<QLineEdit*, kHotkeyCount> fields_{};
    std::array<QLabel*, kHotkeyCount> assigned_{};
    QPushButton* sendKeyButton_ = nullptr;
    QLabel* note_ = nullptr;
    QTimer* answerPoll_ = nullptr;
};

}  // namespace temparix
