#include "ui/audioicons.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace temparix {
namespace {

void Microphone(QPainter& p) {
    // Light with a dark edge: it shows on the dark skins and the light ones.
    p.setPen(QPen(QColor(30, 30, 30), 2));
    p.setBrush(QColor(235, 235, 235));
    p.drawRoundedRect(QRectF(17, 6, 14, 24), 7, 7);
    p.setPen(QPen(QColor(235, 235, 235), 3, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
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
    p.setPen(QPen(QColor(30, 30, 30), 2));
    p.setBrush(QColor(235, 235, 235));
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
            p.setPen(QPen(QColor(200, 30, 30), 4, Qt::SolidLine, Qt::RoundCap));
            p.drawLine(QPointF(9, 9), QPointF(39, 39));
            break;
        case AudioIcon::StopSound:
            Speaker(p);
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(200, 30, 30));
            p.drawRect(QRectF(29, 17, 14, 14));
            break;
    }
    p.end();
    return QIcon(pixmap);
}

}  // namespace temparix
