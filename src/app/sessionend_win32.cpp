// The session's end on Windows: WM_QUERYENDSESSION reaches the program as
// Qt's commitDataRequest (main connects it); WM_ENDSESSION, after which the
// system ends the process, is seen here before Qt's own handling.

#include <windows.h>

#include <QAbstractNativeEventFilter>
#include <QCoreApplication>

#include "app/sessionend.h"

namespace temparix {

struct SessionEnd::Watch final : QAbstractNativeEventFilter {
    explicit Watch(std::function<void()>& onEnd) : onEnd(onEnd) {}
    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
        if (type != "windows_generic_MSG") return false;
        const MSG* msg = static_cast<const MSG*>(message);
        // Each top-level window gets it; the first one ends the program.
        if (msg->message == WM_ENDSESSION && msg->wParam && !ended) {
            ended = true;
            if (onEnd) onEnd();
        }
        return false;
    }
    std::function<void()>& onEnd;
    bool ended = false;
};

SessionEnd::SessionEnd(std::function<void()> onEnd, QObject* parent)
    : QObject(parent), onEnd_(std::move(onEnd)), watch_(std::make_unique<Watch>(onEnd_)) {
    QCoreApplication::instance()->installNativeEventFilter(watch_.get());
}

SessionEnd::~SessionEnd() {
    QCoreApplication::instance()->removeNativeEventFilter(watch_.get());
}

}  // namespace temparix
