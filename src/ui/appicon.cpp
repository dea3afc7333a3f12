/*
 * Builds the icon once, at the first call, from eight built-in pictures, then returns shared
 * copies.
 */
#include "ui/appicon.h"

namespace temparix {

QIcon AppIcon() {
    static const QIcon icon = [] {
        QIcon i;
        for (int size : {16, 22, 24, 32, 48, 64, 128, 256})
            i.addFile(QStringLiteral(":/icons/%1/temparix.png").arg(size), QSize(size, size));
        return i;
    }();
    return icon;
}

}  // namespace temparix
