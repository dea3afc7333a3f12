#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "clock/laplist.h"
#include "clock/timeformat.h"

namespace temparix {

// One lap as the lap window lists it, with the numbers behind its texts.
// The laps of a snapshot, oldest first: the lap list's own lines, shared
// with it, so that publishing the 10 000th lap costs what the first did.
using LiveLap = LapLine;
using LiveLaps = LapLines;

// What a view of the clock needs to show it as the window does: the value at
// a moment of the monotonic counter, how it moves from there, how it is
// written, and the colours, font and laps. Immutable once published.
struct LiveSnapshot {
    uint64_t revision = 0;
    bool running = false;
    bool countUp = true;
    double seconds = 0;   // the clock's value at `counter`
    int64_t counter = 0;  // the monotonic counter (ns) of that value
    bool frozen = false;  // the display stands still after a lap while the clock runs
    std::string text;     // the display text at publishing: shown as it stands when not running
    TimeFormat format;
    double wrapLimit = 0;  // counting up past it starts at 0; counting down past 0 starts here
    bool countPastZero = false;
    int32_t digitColour = 0;  // 0x00BBGGRR
    int32_t background = 0;
    std::string font;
    bool bold = false;
    std::string profile;
    // The value a reset sets, and the targets of the run (the action time,
    // the stop time) when armed.
    double preset = 0;
    bool actionArmed = false, stopArmed = false;
    double actionTime = 0, stopTime = 0;
    LiveLaps laps;
    // Changes when the list is begun again (cleared, restored, replaced):
    // within one epoch, laps are only ever added at the end.
    uint64_t lapsEpoch = 0;
};

// The clock's state for views in other threads: the session publishes a new
// snapshot at every change a view would show (start, stop, lap, reset,
// direction, preset, format, colours, profile, a jump of the value), never a
// stream of ticks. A snapshot is built before it is published and never
// changed after, so either side holds the feed's lock only for the copy of
// one pointer: a reader never waits for the clock's work, the clock never
// for a reader's. (A plain mutex: this library's atomic shared_ptr is not
// clean under ThreadSanitizer.)
class LiveFeed {
  public:
    std::shared_ptr<const LiveSnapshot> Current() const {
        std::lock_guard<std::mutex> hold(lock_);
        return current_;
    }
    // Stores the snapshot (its revision follows the last) and tells the listener.
    void Publish(LiveSnapshot snapshot);
    // Called on the publishing thread after each snapshot; it must not block.
    void SetListener(std::function<void()> listener) { listener_ = std::move(listener); }

  private:
    mutable std::mutex lock_;
    std::shared_ptr<const LiveSnapshot> current_ = std::make_shared<const LiveSnapshot>();
    uint64_t revision_ = 0;
    std::function<void()> listener_;
};

}  // namespace temparix
