#include "ui/appicon.h"

#include <QImageReader>
#include <QPixmap>

namespace temparix {

QIcon AppIcon() {
    static const QIcon icon = [] {
        QIcon i;
        for (int size : {16, 22, 24, 32, 48, 64, 128, 256}) {
            // Read as what they are: a reader left to find the format asks
            // every image plugin first, loading each (milliseconds at the
            // start, for files the toolkit reads itself).
            QImageReader reader(QStringLiteral(":/icons/%1/temparix.png").arg(size), "png");
            reader.setAutoDetectImageFormat(false);
            i.addPixmap(QPixmap::fromImage(reader.read()));
        }
        return i;
    }();
    return icon;
}

}  // namespace temparix
