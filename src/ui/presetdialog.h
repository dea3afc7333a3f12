#pragma once

#include <QDialog>

#include "clock/preset.h"

class QComboBox;
class QPushButton;

namespace temparix {

// Picks a time as hours, minutes, seconds and hundredths from four lists.
class PresetDialog final : public QDialog {
    Q_OBJECT
  public:
    explicit PresetDialog(QWidget* owner = nullptr);

    // Shows the dialog centred on its owner with `time` selected; true and the
    // chosen time when "Übernehmen" was pressed.
    bool Pick(PresetTime& time);

    QComboBox* list(int index) const { return lists_[index]; }
    QPushButton* acceptButton() const { return accept_; }
    QPushButton* cancelButton() const { return cancel_; }

  protected:
    void changeEvent(QEvent* event) override;

  private:
    void Retranslate();
    QComboBox* lists_[4];
    QPushButton* cancel_;
    QPushButton* accept_;
    bool accepted_ = false;
};

}  // namespace temparix
