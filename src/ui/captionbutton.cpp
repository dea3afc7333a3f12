#include "ui/captionbutton.h"

#include <QApplication>
#include <QFontMetrics>
#include <algorithm>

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

qreal CaptionButton::FittingSize() const {
    QFont fitted = QApplication::font(this);
    const int room = width() - kSideRoom;
    qreal size = fitted.pointSizeF();
    while (size > 6 && QFontMetrics(fitted).horizontalAdvance(text()) > room) {
        size -= 0.5;
        fitted.setPointSizeF(size);
    }
    return size;
}

void CaptionButton::FitCaption() {
    qreal size = FittingSize();
    for (const CaptionButton* peer : peers_)
        if (peer != this && peer->isVisible()) size = std::min(size, peer->FittingSize());
    QFont fitted = QApplication::font(this);
    fitted.setPointSizeF(size);
    if (fitted != font()) {
        setFont(fitted);
        // The others follow at their next paint.
        for (CaptionButton* peer : peers_)
            if (peer != this) peer->update();
    }
}

}  // namespace temparix
