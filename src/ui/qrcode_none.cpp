/*
 * Answers QR requests with a null pixmap, whatever the text.
 */
#include "ui/qrcode.h"

namespace temparix {

QPixmap QrCode(const QString&, int) {
    return {};
}

}  // namespace temparix
