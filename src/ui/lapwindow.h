#pragma once

#include <QWidget>
#include <functional>

#include "clock/laplist.h"

class QTableView;
class QPushButton;

namespace temparix {

class LapModel;

// The lap window: the laps taken, one line each, with buttons to close,
// save and clear. Closing only hides it; the list lives on. The lines are
// the lap list's own data shown through a model, so a lap costs the window
// nothing and clearing gives the memory back.
class LapWindow final : public QWidget {
    Q_OBJECT
  public:
    // The save dialog's answer: the chosen name (empty when cancelled) and
    // the filter index (1 CSV, 2 text, 3 all files).
    struct Choice {
        QString name;
        int filterIndex = 1;
    };
    using Chooser =
        std::function<Choice(QWidget* parent, const QString& initialName, int filterIndex)>;
    // Tests choose instead of a person.
    static void SetChooser(Chooser chooser);

    LapWindow(const LapList& laps, std::string& lastFileName, QWidget* owner = nullptr);

    void Refresh();  // the lines as the list holds them now
    QString text() const;

    std::function<void()> onClear;       // "Zeiten löschen"
    std::function<void()> onFocusClock;  // give the main window's Start/Stop the focus
    std::function<void(const QString&)> onError;

    void Save();

  protected:
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;

  private:
    void Retranslate();

    const LapList& laps_;
    std::string& lastFileName_;
    LapModel* model_;
    QTableView* list_;
    QPushButton* closeButton_;
    QPushButton* saveButton_;
    QPushButton* clearButton_;
};

}  // namespace temparix
