#pragma once

#include <QDialog>
#include <functional>

class QCheckBox;
class QLabel;
class QPushButton;

namespace temparix {

// A hint the user can switch off for good ("Diesen Hinweis nie wieder zeigen").
class NoticeDialog final : public QDialog {
    Q_OBJECT
  public:
    explicit NoticeDialog(QWidget* owner = nullptr);
    // Shows `text` modally, centred on the owner; true when the user asked
    // never to see it again. The check box keeps its state between showings.
    bool ShowNotice(const QString& text);
    QCheckBox* neverAgain() const { return neverAgain_; }
    QLabel* textArea() const { return text_; }

    std::function<void()> onHelp;

  protected:
    void keyReleaseEvent(QKeyEvent* event) override;
    void changeEvent(QEvent* event) override;

  private:
    void Retranslate();
    QLabel* text_;
    QCheckBox* neverAgain_;
    QPushButton* close_;
};

}  // namespace temparix
