/*
 * Paints the sound buttons' pictures with vector shapes on a transparent 48 x 48 pixmap.
 * DrawAudioIcon picks the base shape, a microphone or a speaker, and lays the red mark over it.
 * Both helpers leave their pen and brush set in the painter, so the marks set their own.
 */
#include "ui/audioicons.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace temparix {
namespace {

// The program icon's colours: a dark body with the digits' green edge, which
// shows on the dark skins and the light ones.
const QColor kBody(43, 43, 43);
const QColor kGreen(0, 255, 0);
const QColor kRed(220, 30, 30);

void Microphone(QPainter& p) {
    p.setPen(QPen(kGreen, 2));
    p.setBrush(kBody);
    p.drawRoundedRect(QRectF(17, 6, 14, 24), 7, 7);
    p.setPen(QPen(kGreen, 3, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    // Qt counts angles in sixteenths of a degree, counter-clockwise from three o'clock: half a
    // turn from 180 degrees draws the lower half, whose lowest point (24, 38) is where the stand
    // begins.
    p.drawArc(QRectF(11, 14, 26, 24), 180 * 16, 180 * 16);
    p.drawLine(QPointF(24, 38), QPointF(24, 43));
    p.drawLine(QPointF(17, 43), QPointF(31, 43));
}

void Speaker(QPainter& p) {
    QPainterPath body;
    body.moveTo(6, 18);
    body.lineTo(14, 18);
    body.lineTo(24, 9);
    body.lineTo(24, 39);
    body.lineTo(14, 30);
    body.lineTo(6, 30);
    body.closeSubpath();
    p.setPen(QPen(kGreen, 2));
    p.setBrush(kBody);
    p.drawPath(body);
}

}  // namespace

QIcon DrawAudioIcon(AudioIcon which) {
    QPixmap pixmap(48, 48);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    switch (which) {
        case AudioIcon::Microphone:
            Microphone(p);
            break;
        case AudioIcon::MicrophoneOff:
            Microphone(p);
            p.setPen(QPen(kRed, 4, Qt::SolidLine, Qt::RoundCap));
            p.drawLine(QPointF(9, 9), QPointF(39, 39));
            break;
        case AudioIcon::StopSound:
            Speaker(p);
            // Without this the stop mark would get the green outline left over from Speaker.
            p.setPen(Qt::NoPen);
            p.setBrush(kRed);
            p.drawRect(QRectF(29, 17, 14, 14));
            break;
    }
    // The painter must let go of the pixmap before the icon copies it.
    p.end();
    return QIcon(pixmap);
}

}  // namespace temparix
