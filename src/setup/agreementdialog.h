#pragma once

#include <QDialog>

class QCheckBox;
class QPlainTextEdit;

namespace temparix::setup {

// The licence agreement the user accepts before installing.
class AgreementDialog final : public QDialog {
    Q_OBJECT
  public:
    AgreementDialog(int agreement, bool english, QWidget* owner);
    QString text() const;
    QCheckBox* acceptBox() const { return accept_; }
    void Ok();

  protected:
    // Centred on the installer window with the size it finally has.
    void showEvent(QShowEvent* event) override;

  private:
    bool english_;
    QPlainTextEdit* text_;
    QCheckBox* accept_;
};

}  // namespace temparix::setup
