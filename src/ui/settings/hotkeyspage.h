#pragma once

#include <array>

#include "ui/settings/settingspage.h"

class QLineEdit;

namespace temparix {

// "Hotkeys": the five system-wide keys and the key code sent at Start/Stop,
// each picked in the hotkey dialog and in force at once.
class HotkeysPage final : public SettingsPage {
  public:
    // The six fields in page order; the number is the one the host's SetHotkey gets.
    enum Hotkey { kStartStop, kSendKey, kReset, kLap, kTransparent, kCopyTime, kHotkeyCount };

    explicit HotkeysPage(SettingsDialog& dialog);
    void Opening(const Settings& settings) override;  // the keys in force

  private:
    void Edit(Hotkey which);

    std::array<QLineEdit*, kHotkeyCount> fields_{};
};

}  // namespace temparix
