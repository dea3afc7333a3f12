#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <utility>

namespace temparix {

// The recording's format and the period of its level reports.
inline constexpr int kRecordRate = 44100;
inline constexpr int kRecordChannels = 2;
inline constexpr int kBlockFrames = kRecordRate / 20;  // 50 ms

// One 50 ms block of the recording, as the noise rules see it.
struct LevelBlock {
    int64_t firstFrame = 0;  // the block's first frame since the recording began
    // ((left peak + right peak) div 2) * 1000 div 32768: 0..1000.
    unsigned level = 0;
    // Within the block, for the threshold in force: the first frame at which
    // the block's running peaks reach it, and the frame after the last frame
    // loud by itself (0 when none is); nothing when never loud.
    std::optional<int> riseFrame;
    int fallFrame = 0;
};

// The level of a pair of channel peaks (each 0..32768) on the 0..1000 scale.
unsigned LevelOf(unsigned leftPeak, unsigned rightPeak);

// Cuts interleaved stereo 16-bit samples, delivered in pieces of any size,
// into 50 ms blocks by sample position and measures each.
class LevelMeter {
  public:
    using Report = std::function<void(const LevelBlock&)>;
    // `threshold`: the level (0..1000) that counts as loud.
    void Feed(const int16_t* samples, size_t frames, unsigned threshold, const Report& report);
    int64_t frames() const { return position_; }
    void Restart();

  private:
    int64_t position_ = 0;  // frames fed so far
    unsigned left_ = 0, right_ = 0;
    std::optional<int> rise_;
    int fall_ = 0;
    int inBlock_ = 0;
};

// Maps frame positions to counter readings. Each delivery of samples says
// "at this reading, this many frames had arrived"; a delivery can only be
// late, never early, so the earliest ones tell when the frames were recorded,
// and jitter stays out of the stamps. The sound card's clock drifts against
// the counter: the earliest delivery of each half second over the last few
// seconds gives a line, not a single point.
class ArrivalClock {
  public:
    ArrivalClock(int64_t countsPerSecond, int64_t keepSeconds = 4)
        : perSecond_(countsPerSecond), keep_(countsPerSecond * keepSeconds) {}
    void Arrived(int64_t reading, int64_t framesSoFar);
    // The reading at which `frame` was recorded; nothing before any delivery.
    std::optional<int64_t> MomentOf(int64_t frame) const;
    void Restart() { seen_.clear(); }

  private:
    int64_t perSecond_;
    int64_t keep_;
    std::deque<std::pair<int64_t, int64_t>> seen_;  // reading, when frame 0 came by it
};

}  // namespace temparix
