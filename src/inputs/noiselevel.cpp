#include "inputs/noiselevel.h"

#include <algorithm>

namespace temparix {
namespace {

unsigned Peak(int16_t sample) {
    return sample < 0 ? static_cast<unsigned>(-static_cast<int>(sample))
                      : static_cast<unsigned>(sample);  // -32768 counts as 32768
}

}  // namespace

unsigned LevelOf(unsigned leftPeak, unsigned rightPeak) {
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
        if (!rise_ && LevelOf(left_, right_) >= threshold) rise_ = inBlock_;
        if (LevelOf(l, r) >= threshold) fall_ = inBlock_ + 1;
        ++position_;
        if (++inBlock_ == kBlockFrames) {
            report(LevelBlock{position_ - kBlockFrames, LevelOf(left_, right_), rise_, fall_});
            left_ = right_ = 0;
            rise_.reset();
            fall_ = 0;
            inBlock_ = 0;
        }
    }
}

void ArrivalClock::Arrived(int64_t reading, int64_t framesSoFar) {
    const int64_t zero = reading - framesSoFar * perSecond_ / kRecordRate;
    seen_.emplace_back(reading, zero);
    while (!seen_.empty() && seen_.front().first < reading - keep_) seen_.pop_front();
}

std::optional<int64_t> ArrivalClock::MomentOf(int64_t frame) const {
    if (seen_.empty()) return std::nullopt;
    int64_t zero = seen_.front().second;
    for (const auto& s : seen_) zero = std::min(zero, s.second);
    return zero + frame * perSecond_ / kRecordRate;
}

}  // namespace temparix
