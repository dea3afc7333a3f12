/*
 * Owns one QTimer per timer id and passes each timeout to a single handler. The tick differs from
 * the others: whether it is enabled and whether it is wanted are kept as two flags, and its timer
 * runs only while both are set. UpdateTick brings the timer in line after either flag changes.
 */
#include "session/qttimerservice.h"

namespace temparix {

QtTimerService::QtTimerService(Handler handler, QObject* parent)
    : QObject(parent), handler_(std::move(handler)) {
    for (int i = 0; i < kTimerCount; ++i) {
        auto* t = new QTimer(this);
        // Ids count from 1 and slots from 0, the same offset that timer() takes off.
        const auto id = static_cast<TimerId>(i + 1);
        // The tick wants its 10 ms as evenly as the system gives them.
        t->setTimerType(id == TimerId::Tick ? Qt::PreciseTimer : Qt::CoarseTimer);
        connect(t, &QTimer::timeout, this, [this, id] { handler_(id); });
        timers_[i] = t;
    }
}

void QtTimerService::setInterval(TimerId id, int milliseconds) {
    timer(id).setInterval(milliseconds < 0 ? 0 : milliseconds);
}

void QtTimerService::setEnabled(TimerId id, bool on) {
    if (id == TimerId::Tick) {
        tickEnabled_ = on;
        UpdateTick();
    } else if (on && !timer(id).isActive()) {
        // Reached only for a timer at rest, since start() on an active one would begin its
        // interval again.
        timer(id).start();
    } else if (!on) {
        timer(id).stop();
    }
}

bool QtTimerService::isEnabled(TimerId id) const {
    return id == TimerId::Tick ? tickEnabled_ : timer(id).isActive();
}

void QtTimerService::setTickWanted(bool wanted) {
    tickWanted_ = wanted;
    UpdateTick();
}

void QtTimerService::UpdateTick() {
    QTimer& tick = timer(TimerId::Tick);
    const bool run = tickEnabled_ && tickWanted_;
    if (run && !tick.isActive())
        tick.start();
    else if (!run && tick.isActive())
        tick.stop();
}

}  // namespace temparix
