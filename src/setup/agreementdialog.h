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

  private:
    bool english_;
    QPlainTextEdit* text_;
    QCheckBox* accept_;
};

// The agreement text as the dialog lays it out: each run of printable
// characters is a line; a control character directly before a CR adds an
// empty line, so paragraph breaks survive.
QString AgreementLines(const std::string& text);

}  // namespace temparix::setup
