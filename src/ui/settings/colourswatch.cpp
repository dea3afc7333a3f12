#include "ui/settings/colourswatch.h"

namespace temparix {

ColourSwatch::ColourSwatch(QWidget* parent) : QFrame(parent) {
    setFrameStyle(QFrame::Box | QFrame::Plain);
    setFixedSize(48, 20);
    setAutoFillBackground(true);
}

void ColourSwatch::setColour(const QColor& colour) {
    colour_ = colour;
    // A style sheet of its own: the skin's sheet would paint over a palette.
    setStyleSheet(
        QStringLiteral("background-color: %1; border: 1px solid gray;").arg(colour.name()));
}

}  // namespace temparix
