/*
 * Measures stereo samples in fixed blocks and estimates when a given frame was recorded. The meter
 * carries a partial block from one delivery to the next, and the clock fits a line through the
 * earliest deliveries. Both count frames from the start of a recording, so they need restarting
 * together.
 */
#include "inputs/noiselevel.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace temparix {
namespace {

unsigned Peak(int16_t sample) {
    return sample < 0 ? static_cast<unsigned>(-static_cast<int>(sample))
                      : static_cast<unsigned>(sample);  // -32768 counts as 32768
}

}  // namespace

unsigned LevelOf(unsigned leftPeak, unsigned rightPeak) {
    // Full scale on one channel alone gives 500; 1000 needs both peaks at 32768.
    return (leftPeak + rightPeak) / 2 * 1000 / 32768;
}

void LevelMeter::Restart() {
    position_ = 0;
    left_ = right_ = 0;
    rise_.reset();
    fall_ = 0;
    inBlock_ = 0;
}

void LevelMeter::Feed(const int16_t* samples, size_t frames, unsigned threshold,
                      const Report& report) {
    for (size_t i = 0; i < frames; ++i) {
        const unsigned l = Peak(samples[2 * i]), r = Peak(samples[2 * i + 1]);
        left_ = std::max(left_, l);
        right_ = std::max(right_, r);
        // The running peaks can pass the threshold when no single frame does: left 20000 (305),
        // then right 20000 in a later frame (610), at threshold 400 sets rise_ but leaves fall_ at
        // 0.
        if (!rise_ && LevelOf(left_, right_) >= threshold) rise_ = inBlock_;
        if (LevelOf(l, r) >= threshold) fall_ = inBlock_ + 1;
        ++position_;
        if (++inBlock_ == kBlockFrames) {
            // position_ already includes this frame, so the first block reports 2205 - 2205 = 0.
            report(LevelBlock{position_ - kBlockFrames, LevelOf(left_, right_), rise_, fall_});
            left_ = right_ = 0;
            rise_.reset();
            fall_ = 0;
            inBlock_ = 0;
        }
    }
}

void ArrivalClock::Arrived(int64_t reading, int64_t framesSoFar) {
    // At 1000000 counts per second, reading 5100000 with 44100 frames puts frame 0 at 4100000.
    const int64_t zero = reading - framesSoFar * perSecond_ / kRecordRate;
    seen_.emplace_back(reading, zero);
    while (!seen_.empty() && seen_.front().first < reading - keep_) seen_.pop_front();
}

std::optional<int64_t> ArrivalClock::MomentOf(int64_t frame) const {
    if (seen_.empty()) return std::nullopt;
    // The earliest delivery of each half second: when frame 0 came, as the
    // counter saw it then.
    const int64_t bin = perSecond_ / 2;
    std::vector<std::pair<double, double>> points;  // reading, zero (both from the first reading)
    // Working relative to the first reading keeps the doubles small enough for the squares below.
    const int64_t origin = seen_.front().first;
    int64_t best = 0;
    for (const auto& [reading, zero] : seen_) best = std::min(best == 0 ? zero : best, zero);
    for (size_t i = 0; i < seen_.size();) {
        // The end of this reading's half second, counted from origin; empty half seconds add no
        // point.
        const int64_t end = seen_[i].first - (seen_[i].first - origin) % bin + bin;
        std::pair<int64_t, int64_t> low = seen_[i];
        for (; i < seen_.size() && seen_[i].first < end; ++i)
            if (seen_[i].second < low.second) low = seen_[i];
        points.emplace_back(static_cast<double>(low.first - origin),
                            static_cast<double>(low.second - origin));
    }
    const int64_t offset = frame * perSecond_ / kRecordRate;
    if (points.size() < 4) return best + offset;  // too short a record for a line
    double sx = 0, sy = 0, sxx = 0, sxy = 0;
    for (const auto& [x, y] : points) sx += x, sy += y, sxx += x * x, sxy += x * y;
    const double n = static_cast<double>(points.size());
    // Each point lies in a different half second, so the x values differ and the divisor is not 0.
    const double slope = (n * sxy - sx * sy) / (n * sxx - sx * sx);
    const double intercept = (sy - slope * sx) / n;
    // The line at the frame's own time: the earliest point's zero plus the frame.
    const double at = static_cast<double>(best - origin + offset);
    return origin + static_cast<int64_t>(std::llround(intercept + slope * at)) + offset;
}

}  // namespace temparix
