#pragma once

#include <QColor>
#include <QFrame>

namespace temparix {

// A small panel showing a colour.
class ColourSwatch final : public QFrame {
    Q_OBJECT
  public:
    explicit ColourSwatch(QWidget* parent);
    void setColour(const QColor& colour);
    QColor colour() const { return colour_; }

  private:
    QColor colour_;
};

}  // namespace temparix
