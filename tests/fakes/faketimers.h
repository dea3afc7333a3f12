#pragma once

#include <array>
#include <functional>

#include "clock/timerservice.h"
#include "fakes/fakecounter.h"

namespace temparix::test {

// Timers that fire only when the test advances time. Advancing moves the fake
// counter along, so timer events and counter readings agree.
class FakeTimers final : public TimerService {
  public:
    FakeTimers(FakeCounter& counter, std::function<void(TimerId)> fire)
        : counter_(counter), fire_(std::move(fire)) {}

    void setInterval(TimerId id, int ms) override {
        auto& t = slot(id);
        t.interval = ms;
        if (t.enabled) t.due = clockMs_ + ms;  // a new interval restarts a running timer
    }
    void setEnabled(TimerId id, bool on) override {
        auto& t = slot(id);
        if (on && !t.enabled) t.due = clockMs_ + t.interval;
        t.enabled = on;
    }
    bool isEnabled(TimerId id) const override { return timers_[static_cast<int>(id) - 1].enabled; }
    int interval(TimerId id) const { return timers_[static_cast<int>(id) - 1].interval; }

    // Moves time on by `ms` milliseconds, one millisecond at a time, firing
    // every timer that comes due on the way.
    void advance(int ms) {
        for (int i = 0; i < ms; ++i) {
            ++clockMs_;
            counter_.advance(0.001);
            for (int n = 0; n < kTimerCount; ++n) {
                auto& t = timers_[n];
                if (t.enabled && t.interval > 0 && clockMs_ >= t.due) {
                    t.due = clockMs_ + t.interval;
                    fire_(static_cast<TimerId>(n + 1));
                }
            }
        }
    }

  private:
    struct Slot {
        int interval = 0;
        bool enabled = false;
        long long due = 0;
    };
    Slot& slot(TimerId id) { return timers_[static_cast<int>(id) - 1]; }

    FakeCounter& counter_;
    std::function<void(TimerId)> fire_;
    std::array<Slot, kTimerCount> timers_{};
    long long clockMs_ = 0;
};

}  // namespace temparix::test
