#include "ui/captionbutton.h"

#include <QApplication>
#include <QFontMetrics>

namespace temparix {

void CaptionButton::mousePressEvent(QMouseEvent* event) {
    QPushButton::mousePressEvent(event);
    if (onPress) onPress();
}

void CaptionButton::paintEvent(QPaintEvent* event) {
    // Fitted where the caption, the size and the skin are all known; a change
    // of font repaints once more with the same result, so this settles.
    FitCaption();
    QPushButton::paintEvent(event);
}

void CaptionButton::FitCaption() {
    QFont fitted = QApplication::font(this);
    const int room = width() - kSideRoom;
    qreal size = fitted.pointSizeF();
    while (size > 6 && QFontMetrics(fitted).horizontalAdvance(text()) > room) {
        size -= 0.5;
        fitted.setPointSizeF(size);
    }
    if (fitted != font()) setFont(fitted);
}

}  // namespace temparix
