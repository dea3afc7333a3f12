/*
 * Fills one window with a colour or a stretched picture and reports clicks and the first paint
 * after each show through callbacks. SetPicture switches to the picture once it is decoded, so a
 * failed load leaves the cover as it was; SetColour alone does not switch back, ShowColour does.
 */
#include "ui/desktopcover.h"

#include <QGuiApplication>
#include <QImageReader>
#include <QPainter>
#include <QScreen>
#include <QTimer>

namespace temparix {

DesktopCover::DesktopCover() : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint) {
    setObjectName(QStringLiteral("Form9"));
    setWindowTitle(QStringLiteral("Temparix cover"));  // for window lists; never shown
    setAttribute(Qt::WA_OpaquePaintEvent);
    // The union of the screens, taken once: two of 1920x1080 side by side give 3840x1080.
    QRect all;
    for (QScreen* screen : QGuiApplication::screens()) all |= screen->geometry();
    setGeometry(all.isValid() ? all : QRect(0, 0, 1024, 768));
}

void DesktopCover::SetColour(const QColor& colour) {
    colour_ = colour;
    update();
}

bool DesktopCover::SetPicture(const QString& path, QString* error) {
    QImageReader reader(path);
    reader.setAutoTransform(true);
    // Decode no larger than the cover: a huge picture costs no more memory
    // than the screen when the format can scale while reading.
    const QSize size = reader.size();
    // For a 1920x1080 cover, an 8000x6000 picture is requested at 1920x1440 and stretched to the
    // exact size below.
    if (size.isValid() && (size.width() > width() * 2 || size.height() > height() * 2))
        reader.setScaledSize(size.scaled(width(), height(), Qt::KeepAspectRatioByExpanding));
    QImage image = reader.read();
    if (image.isNull()) {
        if (error) *error = path + QStringLiteral(": ") + reader.errorString();
        return false;
    }
    picture_ = image.scaled(std::max(1, width()), std::max(1, height()), Qt::IgnoreAspectRatio,
                            Qt::SmoothTransformation);
    showPicture_ = true;
    update();
    return true;
}

void DesktopCover::showEvent(QShowEvent* event) {
    unpainted_ = true;
    QWidget::showEvent(event);
}

void DesktopCover::paintEvent(QPaintEvent*) {
    if (unpainted_) {
        // Cleared before the timer is set, so further paints do not report again until the next
        // show.
        unpainted_ = false;
        // After this paint has reached the display.
        QTimer::singleShot(0, this, [this] {
            if (onFirstPainted) onFirstPainted();
        });
    }
    QPainter p(this);
    if (showPicture_ && !picture_.isNull())
        p.drawImage(rect(), picture_);
    else
        p.fillRect(rect(), colour_);
}

void DesktopCover::mousePressEvent(QMouseEvent*) {
    if (onClicked) onClicked();
}

// Qt sends the second press of a double click here, so onClicked runs for both presses.
void DesktopCover::mouseDoubleClickEvent(QMouseEvent*) {
    if (onClicked) onClicked();
}

}  // namespace temparix
