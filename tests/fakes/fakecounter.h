#pragma once

#include <cmath>
#include <cstdint>
#include <optional>

#include "clock/counter.h"

namespace temparix::test {

// A counter that moves only when the test says so; nanosecond resolution.
class FakeCounter final : public Counter {
  public:
    std::optional<int64_t> read() override {
        ++reads;
        if (failing) return std::nullopt;
        return now;
    }
    int64_t frequency() const override { return frequencyValue; }
    int errorCode() const override { return 5; }

    void advance(double seconds) { now += static_cast<int64_t>(std::llround(seconds * 1e9)); }

    int64_t now = 1000000000;
    int64_t frequencyValue = 1000000000;
    bool failing = false;
    int reads = 0;
};

}  // namespace temparix::test
