#include "ui/overlay.h"

#include <QKeyEvent>
#include <QMouseEvent>

#include "ui/stayontop.h"

namespace temparix {

Overlay::Overlay() : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint) {
    setObjectName(QStringLiteral("Form7"));
    setWindowTitle(QStringLiteral("Temparix digits"));  // for window lists; never shown
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::StrongFocus);
    label_ = new ClockLabel(this);
    setCursor(Qt::PointingHandCursor);                       // only the digits take the mouse
    label_->setAttribute(Qt::WA_TransparentForMouseEvents);  // the window drags
    connect(label_, &ClockLabel::shapeChanged, this, [this] { UpdateShape(); });
}

void Overlay::SetStayOnTop(bool on) {
    SetStaysOnTop(*this, on);
}

void Overlay::Centre() {
    label_->move((width() - label_->width()) / 2, (height() - label_->height()) / 2);
    UpdateShape();
}

void Overlay::resizeEvent(QResizeEvent*) {
    Centre();
}

void Overlay::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    Centre();
}

void Overlay::UpdateShape() {
    // A hidden overlay needs no shape; it gets one when it shows.
    if (!isVisible()) return;
    label_->move((width() - label_->width()) / 2, (height() - label_->height()) / 2);
    QRegion shape = label_->Shape().translated(label_->pos());
    // An empty region would mean no shape at all: keep one pixel instead.
    if (shape.isEmpty()) shape = QRegion(0, 0, 1, 1);
    setMask(shape);
}

void Overlay::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::RightButton) {
        if (onMenu) onMenu(event->globalPosition().toPoint());
        return;
    }
    anchor_ = event->globalPosition().toPoint();
    dragging_ = true;
}

void Overlay::mouseMoveEvent(QMouseEvent* event) {
    if (!dragging_) return;
    const QPoint now = event->globalPosition().toPoint();
    move(pos() + (now - anchor_));
    anchor_ = now;
}

void Overlay::mouseReleaseEvent(QMouseEvent* event) {
    if (!dragging_ || event->button() == Qt::RightButton) return;
    dragging_ = false;
    if (onDropped) onDropped();
}

void Overlay::keyPressEvent(QKeyEvent* event) {
    if (onKey) onKey(event);
}

}  // namespace temparix
