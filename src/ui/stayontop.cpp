#include "ui/stayontop.h"

#include <QWidget>
#include <QWindow>

namespace temparix {

bool StaysOnTop(const QWidget& window) {
    return window.windowFlags() & Qt::WindowStaysOnTopHint;
}

void SetStaysOnTop(QWidget& window, bool on) {
    if (StaysOnTop(window) == on) return;
    Qt::WindowFlags flags = window.windowFlags();
    flags.setFlag(Qt::WindowStaysOnTopHint, on);
    // The widget keeps the flags for a window made later; a window that
    // exists takes them as it stands, shown or not.
    window.overrideWindowFlags(flags);
    if (QWindow* handle = window.windowHandle()) handle->setFlags(flags);
}

}  // namespace temparix
