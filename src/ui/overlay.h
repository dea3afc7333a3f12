#pragma once

#include <QWidget>
#include <functional>

#include "ui/clockface.h"

namespace temparix {

// The transparent overlay: a borderless window in which only the digits are
// visible. A compositing window manager shows its see-through background;
// on a plain X server the window's shape is cut from the digits, so the
// desktop shows around and between them either way. Black digits, the
// see-through colour, are not shown at all. Dragging anywhere on the digits
// moves the window.
class Overlay final : public QWidget {
    Q_OBJECT
  public:
    Overlay();
    ClockLabel* label() const { return label_; }
    void SetStayOnTop(bool on);

    std::function<void(QKeyEvent*)> onKey;
    std::function<void(const QPoint& globalPos)> onMenu;
    std::function<void()> onDropped;

  protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

  private:
    void Centre();
    void UpdateShape();

    ClockLabel* label_;
    QPoint anchor_;
    bool dragging_ = false;
};

}  // namespace temparix
