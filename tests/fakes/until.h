#pragma once

#include <QCoreApplication>
#include <QElapsedTimer>
#include <functional>

namespace temparix::test {

// Runs the event loop until `done`, or gives up after `ms` (a safety net, not a clock).
inline bool Until(const std::function<bool()>& done, int ms = 10000) {
    QElapsedTimer t;
    t.start();
    while (!done()) {
        if (t.elapsed() > ms) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return true;
}

}  // namespace temparix::test
