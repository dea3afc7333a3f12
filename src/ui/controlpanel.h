#pragma once

#include <QWidget>
#include <functional>

class QKeyEvent;
class QPushButton;
class QRadioButton;
class QToolButton;

namespace temparix {

class ClockBox;
struct CommandButtons;

// The main window's client area: the clock face and the controls below it,
// laid out as the design places them when the window's size changes. What
// a control does is the owner's, through the callbacks.
class ControlPanel final : public QWidget {
    Q_OBJECT
  public:
    struct Actions {
        std::function<void()> startStopDown;
        std::function<void()> lapDown;
        std::function<void()> reset;
        std::function<void()> release;
        std::function<void(bool up)> countUp;
        std::function<void(bool on)> noiseControl;
        std::function<void()> stopSound;
        // A key pressed while a control has the focus; Tab keeps moving the focus.
        std::function<void(QKeyEvent&)> key;
        std::function<void(const QPoint& globalPos)> digitsMenu;  // asked on the digits
    };

    // The design client area below the menu bar.
    static constexpr int kDesignWidth = 530;
    static constexpr int kDesignHeight = 262;

    ControlPanel(Actions actions, QWidget* parent);

    void LayOut();
    void ShowDirection(bool up);
    void ShowButtons(const QString& startStop, const CommandButtons& state, const QString& release);
    void FocusStartStop();
    void ShowSoundStop(bool on);
    void ShowNoiseControl(bool on);  // the button that switches it off shows
    // The captions of the moment; the two that change come from the commands.
    void Retranslate(const QString& startStop, const QString& release);

    ClockBox* clock = nullptr;
    QPushButton* startStopButton = nullptr;  // suiButton1
    QPushButton* lapButton = nullptr;        // suiButton2
    QPushButton* resetButton = nullptr;      // suiButton3
    QPushButton* releaseButton = nullptr;    // suiButton4
    QRadioButton* upButton = nullptr;        // suiRadioButton1
    QRadioButton* downButton = nullptr;      // suiRadioButton2
    QToolButton* noiseOffButton = nullptr;   // SpeedButton1
    QToolButton* noiseOnButton = nullptr;    // SpeedButton2
    QToolButton* soundStopButton = nullptr;  // SpeedButton3

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    Actions actions_;
};

}  // namespace temparix
