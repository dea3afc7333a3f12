#pragma once

#include <atomic>
#include <cstdint>
#include <optional>

namespace temparix {

// A monotonic counter with a known number of counts per second. Only
// differences of readings move the clock, so wall-clock changes never do.
class Counter {
  public:
    virtual ~Counter() = default;
    // A reading, or nothing with the system's error code in errorCode().
    virtual std::optional<int64_t> read() = 0;
    virtual int64_t frequency() const = 0;
    virtual int errorCode() const = 0;
};

// The system's monotonic clock: CLOCK_MONOTONIC in nanoseconds (frequency
// 1 000 000 000) on POSIX systems, the performance counter on Windows.
class MonotonicCounter final : public Counter {
  public:
    std::optional<int64_t> read() override;
    int64_t frequency() const override;
    int errorCode() const override { return error_; }

  private:
    std::atomic<int> error_{0};  // read() may be called from an input's thread too
};

}  // namespace temparix
