#pragma once

#include <QDialog>
#include <cstdint>
#include <optional>

class QCheckBox;
class QComboBox;
class QPushButton;

namespace temparix {

// A key code and its modifier bits (kModShift, kModControl, kModAlt); key 0 is no key.
struct KeyCombination {
    int32_t key = 0;
    int32_t modifiers = 0;
};

// Picks a key and its modifiers for a hotkey ("Hotkey einstellen"). Made
// once and reused.
class HotkeyDialog final : public QDialog {
    Q_OBJECT
  public:
    explicit HotkeyDialog(QWidget* owner = nullptr);

    // Shows `current` modally; the combination when "Übernehmen" closed it,
    // nothing when it was cancelled.
    std::optional<KeyCombination> Pick(KeyCombination current);

    QComboBox* keyList() const { return keys_; }
    QCheckBox* box(int32_t modifier) const;
    QPushButton* acceptButton() const { return accept_; }

  protected:
    void changeEvent(QEvent* event) override;

  private:
    void Retranslate();
    QComboBox* keys_;
    QCheckBox* shift_;
    QCheckBox* control_;
    QCheckBox* alt_;
    QPushButton* cancel_;
    QPushButton* accept_;
    std::optional<KeyCombination> picked_;
};

}  // namespace temparix
