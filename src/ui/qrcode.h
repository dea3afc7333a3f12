#pragma once

#include <QPixmap>
#include <QString>

namespace temparix {

// The text as a QR code of `size` pixels, the quiet zone around it; a null
// pixmap where the build has no QR encoder (the link then stands alone).
QPixmap QrCode(const QString& text, int size);

}  // namespace temparix
