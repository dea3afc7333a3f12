#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

namespace temparix {

// The about box: name, version and the resolution of the clock's time base.
class AboutBox final : public QDialog {
    Q_OBJECT
  public:
    AboutBox(long long counterFrequency, QWidget* owner = nullptr);
    void ShowAbout();
    QString frequencyLine() const;
    // Opens a web address in the default browser; "Error ShellExecuteEx" when it cannot.
    static bool OpenWebAddress(QWidget* parent, const QString& address);

  protected:
    void changeEvent(QEvent* event) override;

  private:
    void Retranslate();
    long long frequency_;
    QLabel* icon_ = nullptr;
    QLabel* program_;
    QLabel* version_;
    QLabel* frequencyLabel_;
    QPushButton* close_;
};

}  // namespace temparix
