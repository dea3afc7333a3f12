#include "clock/clockoffset.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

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
// The share of each way's trips the offset and the rate are read from: the
// shortest few percent, so that a rare packet through early weighs little.
constexpr double kShortShare = 0.05;
// The rate: the window in stretches of at least this many trips, at most
// this many stretches, a low share of each way's trips in each; a line
// through at least this many.
constexpr size_t kTripsPerStretch = 32;
constexpr size_t kStretches = 8;
constexpr double kStretchShare = 0.1;
constexpr size_t kStretchesForRate = 3;
// How often the line through the shortest is fitted again with its own
// slope (the shortest of each way depend on the slope they are read with).
constexpr int kEnvelopeRounds = 2;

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
    // The standard error of a slope from the good trips' weighted residuals
    // about the line of that slope through their weighted mean.
    auto slopeError = [&](double slope) {
        double residuals = 0;
        for (const Trip& t : trips_) {
            if (!good(t)) continue;
            const double dx = static_cast<double>(t.middle - origin_) - mx;
            const double r = static_cast<double>(t.offset) - base - my - slope * dx;
            residuals += weight(t) * r * r;
        }
        return std::sqrt(residuals / static_cast<double>(count - 2) / sxx);
    };
    if (count >= 3 && last - first >= kDriftSpan && sxx > 0) {
        slope_ = sxy / sxx;
        offset_ = base + my - slope_ * mx;
        slopeError_ = slopeError(slope_);
        fitted_ = true;
    } else {
        // Too little time for a rate: the shortest trip's offset, no drift.
        slope_ = 0;
        slopeError_ = 0;
        fitted_ = false;
        offset_ = base;
        origin_ = shortest->middle;
    }
    // Each way on its own: the clock's reading is at most the offset plus
    // the way there after the send, and at least the offset less the way
    // back before the receipt, whichever trips were short each way (a
    // jittery link seldom gives one trip short both ways). The shortest of
    // each way bound the offset; the offset itself comes from each way's
    // few shortest, a line through them for the rate where they span
    // enough time: one packet through early (a link that delays in steps
    // lets one through a step short now and then) moves the shortest, not
    // a low share of them.
    Envelopes envelopes = FitEnvelopes();
    if (fitted_) {
        for (int round = 0; round < kEnvelopeRounds; ++round) {
            if (!envelopes.sloped) break;
            slope_ = envelopes.slope;
            envelopes = FitEnvelopes();
        }
        if (envelopes.sloped) slope_ = envelopes.slope;
        // The slope's standard error from the good trips about the line:
        // the midpoints say it more loosely than the envelopes, so the
        // bound stays on the safe side.
        slopeError_ = slopeError(slope_);
        envelopes = FitEnvelopes();
    }
    envelope_ = -1;
    if (envelopes.lower <= envelopes.upper) {
        offset_ = std::clamp((envelopes.upperShort + envelopes.lowerShort) / 2, envelopes.lower,
                             envelopes.upper);
        envelope_ = std::max(envelopes.upper - offset_, offset_ - envelopes.lower);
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

ClockOffset::Envelopes ClockOffset::FitEnvelopes() const {
    // Each trip's way there and back, less the line's slope, at its moment, in the trips' order.
    const size_t n = trips_.size();
    std::vector<Way> there(n), back(n);
    for (size_t i = 0; i < n; ++i) {
        const Trip& t = trips_[i];
        const double x = static_cast<double>(t.middle - origin_);
        const double line = slope_ * x;
        there[i] = {x, static_cast<double>(t.offset + t.half) - line};
        back[i] = {x, line - static_cast<double>(t.offset - t.half)};
    }
    Envelopes e;
    e.upper = std::min_element(there.begin(), there.end(), Way::Shorter)->y;
    e.lower = -std::min_element(back.begin(), back.end(), Way::Shorter)->y;
    // The k-th shortest of a stretch of one way's trips, and the stretch's middle moment.
    auto low = [](std::vector<Way>::const_iterator from, std::vector<Way>::const_iterator to,
                  double share) {
        std::vector<Way> part(from, to);
        const size_t k = std::clamp<size_t>(
            static_cast<size_t>(static_cast<double>(part.size()) * share), 1, part.size());
        std::nth_element(part.begin(), part.begin() + static_cast<std::ptrdiff_t>(k - 1),
                         part.end(), Way::Shorter);
        double x = 0;
        for (const Way& w : part) x += w.x;
        return Way{x / static_cast<double>(part.size()), part[k - 1].y};
    };
    // The few shortest of each way.
    e.upperShort = low(there.begin(), there.end(), kShortShare).y;
    e.lowerShort = -low(back.begin(), back.end(), kShortShare).y;
    // The rate from each stretch of the window: a low share of each way's
    // trips in it (not the very shortest, which a rare early packet makes),
    // and one line, one slope for both ways, through them.
    const size_t stretches = std::clamp<size_t>(n / kTripsPerStretch, 1, kStretches);
    double sxy = 0, sxx = 0;
    for (const std::vector<Way>* ways : {&there, &back}) {
        // The way back grows as the offset shrinks.
        const double sign = ways == &there ? 1.0 : -1.0;
        std::vector<Way> lows;
        for (size_t b = 0; b < stretches; ++b)
            lows.push_back(low(ways->begin() + static_cast<std::ptrdiff_t>(b * n / stretches),
                               ways->begin() + static_cast<std::ptrdiff_t>((b + 1) * n / stretches),
                               kStretchShare));
        double mx = 0, my = 0;
        for (const Way& w : lows) {
            mx += w.x;
            my += w.y;
        }
        mx /= static_cast<double>(lows.size());
        my /= static_cast<double>(lows.size());
        for (const Way& w : lows) {
            sxx += (w.x - mx) * (w.x - mx);
            sxy += (w.x - mx) * (w.y - my) * sign;
        }
    }
    if (stretches >= kStretchesForRate &&
        trips_.back().middle - trips_.front().middle >= kDriftSpan && sxx > 0) {
        e.sloped = true;
        e.slope = slope_ + sxy / sxx;
    }
    return e;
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
