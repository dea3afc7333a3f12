#pragma once

#include <QObject>
#include <QTimer>
#include <array>
#include <functional>

#include "clock/timerservice.h"

namespace temparix {

// The clock's named timers on Qt's event loop. A fired timer calls the
// handler with its id; timers keep firing until disabled, like window timers.
class QtTimerService final : public QObject, public TimerService {
    Q_OBJECT
  public:
    using Handler = std::function<void(TimerId)>;

    explicit QtTimerService(Handler handler, QObject* parent = nullptr);

    void setInterval(TimerId id, int milliseconds) override;
    void setEnabled(TimerId id, bool on) override;
    bool isEnabled(TimerId id) const override;

    // While the clock stands its periodic tick has nothing to do: the tick
    // timer then sleeps, though it counts as enabled, so an idle clock causes
    // no wake-ups.
    void setTickWanted(bool wanted);

  private:
    QTimer& timer(TimerId id) { return *timers_[static_cast<int>(id) - 1]; }
    const QTimer& timer(TimerId id) const { return *timers_[static_cast<int>(id) - 1]; }

    void UpdateTick();

    std::array<QTimer*, kTimerCount> timers_{};
    bool tickEnabled_ = false;
    bool tickWanted_ = true;
    Handler handler_;
};

}  // namespace temparix
