#include "clock/clockoffset.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace temparix {

namespace {

// Trips longer than this much above the shortest are set aside: their
// midpoint says little, and their queueing is rarely the same both ways.
constexpr double kGoodFactor = 1.5;
constexpr int64_t kGoodMargin = 50'000;  // ns
// Below this span of good trips the drift is not fitted: a line through
// trips a few milliseconds apart says nothing about the rate.
constexpr int64_t kDriftSpan = 2'000'000'000;  // ns
// The slope's uncertainty counts three standard errors.
constexpr double kSlopeSigmas = 3.0;

}  // namespace

ClockOffset::ClockOffset(size_t trips, int64_t span) : capacity_(trips), span_(span) {}

bool ClockOffset::Add(const RoundTrip& trip) {
    if (trip.received < trip.sent) return false;
    const int64_t length = trip.received - trip.sent;
    Trip t;
    t.middle = trip.sent + length / 2;
    t.offset = trip.clock - t.middle;
    t.half = (length + 1) / 2;
    trips_.push_back(t);
    while (trips_.size() > capacity_ ||
           (trips_.size() > 1 && t.middle - trips_.front().middle > span_))
        trips_.pop_front();
    Fit();
    return true;
}

void ClockOffset::Fit() {
    const Trip* shortest = &trips_.front();
    for (const Trip& t : trips_)
        if (t.half < shortest->half) shortest = &t;
    best_ = shortest->half;
    const double cut = static_cast<double>(best_) * kGoodFactor + kGoodMargin;
    auto good = [cut](const Trip& t) { return static_cast<double>(t.half) <= cut; };
    // Shorter trips weigh more; the offsets are taken from the shortest's,
    // the moments from the newest trip's, so the sums stay small.
    auto weight = [](const Trip& t) {
        const double h = static_cast<double>(t.half) + 1000.0;
        return 1.0 / (h * h);
    };
    origin_ = trips_.back().middle;
    const double base = static_cast<double>(shortest->offset);
    double sw = 0, sx = 0, sy = 0;
    int64_t first = std::numeric_limits<int64_t>::max(), last = std::numeric_limits<int64_t>::min();
    size_t count = 0;
    for (const Trip& t : trips_) {
        if (!good(t)) continue;
        const double w = weight(t);
        sw += w;
        sx += w * static_cast<double>(t.middle - origin_);
        sy += w * (static_cast<double>(t.offset) - base);
        first = std::min(first, t.middle);
        last = std::max(last, t.middle);
        ++count;
    }
    const double mx = sx / sw, my = sy / sw;
    double sxx = 0, sxy = 0;
    for (const Trip& t : trips_) {
        if (!good(t)) continue;
        const double w = weight(t);
        const double dx = static_cast<double>(t.middle - origin_) - mx;
        sxx += w * dx * dx;
        sxy += w * dx * (static_cast<double>(t.offset) - base - my);
    }
    if (count >= 3 && last - first >= kDriftSpan && sxx > 0) {
        slope_ = sxy / sxx;
        offset_ = base + my - slope_ * mx;
        // The slope's standard error from the weighted residuals.
        double residuals = 0;
        for (const Trip& t : trips_) {
            if (!good(t)) continue;
            const double x = static_cast<double>(t.middle - origin_);
            const double r = static_cast<double>(t.offset) - (offset_ + slope_ * x);
            residuals += weight(t) * r * r;
        }
        slopeError_ = std::sqrt(residuals / static_cast<double>(count - 2) / sxx);
        fitted_ = true;
    } else {
        // Too little time for a rate: the shortest trip's offset, no drift.
        slope_ = 0;
        slopeError_ = 0;
        fitted_ = false;
        offset_ = base;
        origin_ = shortest->middle;
    }
    // Each way's shortest delay, over all the trips: the clock's reading is
    // at most the offset plus the shortest way there after the send, and at
    // least the offset less the shortest way back before the receipt. The
    // offset lies between the two envelopes, whichever trips were short each
    // way (a jittery link seldom gives one trip short both ways).
    double upper = std::numeric_limits<double>::infinity();
    double lower = -upper;
    for (const Trip& t : trips_) {
        const double line = slope_ * static_cast<double>(t.middle - origin_);
        upper = std::min(upper, static_cast<double>(t.offset + t.half) - line);
        lower = std::max(lower, static_cast<double>(t.offset - t.half) - line);
    }
    envelope_ = -1;
    if (lower <= upper) {
        offset_ = (upper + lower) / 2;
        envelope_ = (upper - lower) / 2;
        envelopeSpan_ = trips_.back().middle - trips_.front().middle;
        best_ = std::min(best_, static_cast<int64_t>(std::ceil(envelope_)));
    }
    limits_.clear();
    for (const Trip& t : trips_) {
        if (!good(t)) continue;
        const double line = offset_ + slope_ * static_cast<double>(t.middle - origin_);
        limits_.push_back({t.middle, std::fabs(line - static_cast<double>(t.offset)) +
                                         static_cast<double>(t.half)});
    }
}

std::optional<ClockEstimate> ClockOffset::ToClock(int64_t local) const {
    if (trips_.empty()) return std::nullopt;
    const double line = offset_ + slope_ * static_cast<double>(local - origin_);
    // Each good trip bounds the line at its moment; from there to `local`
    // the slope's uncertainty adds its share (and, without a fitted rate,
    // the largest drift two counters may have, 200 ppm).
    const double rate = fitted_ ? kSlopeSigmas * slopeError_ + 1e-7 : 2e-4;
    double bound = std::numeric_limits<double>::max();
    for (const Limit& l : limits_)
        bound = std::min(bound, l.miss + rate * std::fabs(static_cast<double>(local - l.middle)));
    // The envelopes hold over the trips' span: the slope's uncertainty
    // across it, and on to `local`.
    if (envelope_ >= 0)
        bound =
            std::min(bound, envelope_ + rate * (static_cast<double>(envelopeSpan_) +
                                                std::fabs(static_cast<double>(local - origin_))));
    ClockEstimate e;
    e.clock = local + static_cast<int64_t>(std::llround(line));
    e.error = static_cast<int64_t>(std::ceil(bound));
    return e;
}

std::optional<int64_t> ClockOffset::ToLocal(int64_t clock) const {
    if (trips_.empty()) return std::nullopt;
    // clock = local + offset_ + slope_ (local - origin_), solved for local.
    const double local =
        (static_cast<double>(clock) - offset_ + slope_ * static_cast<double>(origin_)) /
        (1.0 + slope_);
    return static_cast<int64_t>(std::llround(local));
}

}  // namespace temparix
