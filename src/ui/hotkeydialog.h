#pragma once

#include <QDialog>
#include <cstdint>

class QCheckBox;
class QComboBox;
class QPushButton;

namespace temparix {

// Picks a key and its modifiers for a hotkey ("Hotkey einstellen"). Made
// once and reused: the caller sets the pair, runs it, and reads the pair back.
class HotkeyDialog final : public QDialog {
    Q_OBJECT
  public:
    explicit HotkeyDialog(QWidget* owner = nullptr);

    int32_t dialogKey = 0;
    int32_t dialogModifiers = 0;
    bool accepted = false;

    // Shows it modally; true when "Übernehmen" closed it.
    bool Run();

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
};

}  // namespace temparix
