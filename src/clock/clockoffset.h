#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>

namespace temparix {

// One round trip between a station and the clock it follows: the station's
// counter when the question went out and when the answer came back, and the
// clock's counter when it answered (all in nanoseconds, each on its own
// counter). Wherever in the trip the clock read its counter, its offset from
// the station's midpoint is off by at most half the trip.
struct RoundTrip {
    int64_t sent = 0;
    int64_t clock = 0;
    int64_t received = 0;
};

// Where the clock's counter stands at a moment of the station's, and the
// bound of that estimate's error.
struct ClockEstimate {
    int64_t clock = 0;
    int64_t error = 0;  // ns; the true value lies within clock ± error
};

// The offset between a station's counter and the clock's, learned from
// round trips, and the drift between the two (two crystals differ by tens of
// ppm). The shortest trips carry the offset: trips much longer than the
// shortest of the window (a queue on the way, a busy peer) are set aside.
// The offset is fitted as a line over the window's good trips; the error
// bound is the best trip's half length, what the line misses it by, and the
// line's slope uncertainty carried to the moment asked for. Plain data: no
// clock of its own, no threads.
class ClockOffset {
  public:
    // The window: the last `trips` round trips, at most `span` ns apart.
    explicit ClockOffset(size_t trips = 512, int64_t span = 600'000'000'000);

    // A round trip that went out at `sent` and came back at `received`; one
    // that ends before it starts is not taken.
    bool Add(const RoundTrip& trip);

    // The clock's counter at the station's moment `local`; nothing before the first trip.
    std::optional<ClockEstimate> ToClock(int64_t local) const;
    // The station's moment for the clock's counter reading `clock` (the
    // inverse, for what the clock sends out).
    std::optional<int64_t> ToLocal(int64_t clock) const;

    // The clock's rate against the station's, in parts per million
    // (positive: the clock runs fast); 0 until the trips span enough time.
    double driftPpm() const { return slope_ * 1e6; }
    // Half the shortest trip in the window: the best any estimate can be.
    int64_t bestError() const { return best_; }
    size_t trips() const { return trips_.size(); }

  private:
    struct Trip {
        int64_t middle;  // the station's moment, the trip's midpoint
        int64_t offset;  // the clock's reading minus the midpoint
        int64_t half;    // half the trip's length
    };
    void Fit();
    // One way of a trip: its moment against the line's origin, and its
    // length less the line (the way there: the clock's reading less the
    // send; the way back: the receipt less the clock's reading).
    struct Way {
        double x;
        double y;
        static bool Shorter(const Way& a, const Way& b) { return a.y < b.y; }
    };
    struct Envelopes {
        double upper = 0, lower = 0;            // the offset's bounds, by the shortest each way
        double upperShort = 0, lowerShort = 0;  // by each way's few shortest
        bool sloped = false;                    // the few shortest span enough time for a rate
        double slope = 0;                       // the rate the lines through them give
    };
    Envelopes FitEnvelopes() const;

    size_t capacity_;
    int64_t span_;
    std::deque<Trip> trips_;
    // The fitted line: offset(t) = offset_ + slope_ * (t - origin_).
    int64_t origin_ = 0;
    double offset_ = 0;
    double slope_ = 0;
    double slopeError_ = 0;  // the slope's standard error
    bool fitted_ = false;    // the trips span enough time for a rate
    int64_t best_ = 0;
    double envelope_ = -1;      // half the gap between the two ways' envelopes; -1: none
    int64_t envelopeSpan_ = 0;  // the span of the trips they come from
    // The good trips' residuals and halves, for the bound: each trip limits
    // the line at its own moment.
    struct Limit {
        int64_t middle;
        double miss;  // |line - trip| + half
    };
    std::deque<Limit> limits_;
};

}  // namespace temparix
