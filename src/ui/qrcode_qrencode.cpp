/*
 * Encodes text with libqrencode, draws one pixel per module and enlarges the result without
 * smoothing, so edges stay sharp.
 */
#include <qrencode.h>

#include <QImage>

#include "ui/qrcode.h"

namespace temparix {

QPixmap QrCode(const QString& text, int size) {
    const QByteArray data = text.toUtf8();
    QRcode* code = QRcode_encodeString(data.constData(), 0, QR_ECLEVEL_M, QR_MODE_8, 1);
    if (!code) return {};
    const int border = 4;
    // The border counts on both sides: a 21-module code gives 21 + 2 * 4 = 29.
    const int modules = code->width + 2 * border;
    QImage image(modules, modules, QImage::Format_Mono);
    image.fill(1);  // white
    for (int y = 0; y < code->width; ++y)
        for (int x = 0; x < code->width; ++x)
            if (code->data[y * code->width + x] & 1) image.setPixel(x + border, y + border, 0);
    QRcode_free(code);
    return QPixmap::fromImage(
        image.scaled(size, size, Qt::KeepAspectRatio, Qt::FastTransformation));
}

}  // namespace temparix
