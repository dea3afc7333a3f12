#pragma once

#include <QDialog>
#include <functional>

class QLabel;
class QPushButton;

namespace temparix {

// The about box: name, version, the resolution of the clock's time base, and
// the display it runs on with whether system-wide hotkeys are in force.
class AboutBox final : public QDialog {
    Q_OBJECT
  public:
    AboutBox(long long counterFrequency, QWidget* owner = nullptr);
    void ShowAbout();
    // The display line, asked for each time the box opens (hotkeys come and go).
    std::function<QString()> platformLine;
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
    QLabel* platformLabel_;
    QPushButton* close_;
};

}  // namespace temparix
