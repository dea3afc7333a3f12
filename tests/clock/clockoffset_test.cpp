// A station's view of the clock's counter, from round trips made up with a
// known truth: the clock's counter a fixed offset and rate from the
// station's, the trips delayed and jittered each way.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include "clock/clockoffset.h"

namespace temparix {
namespace {

constexpr int64_t kMs = 1'000'000;
constexpr int64_t kSecond = 1'000'000'000;

struct Link {
    const char* name;
    int64_t offset;    // the clock's counter minus the station's at the start, ns
    double ppm;        // the clock's rate against the station's
    int64_t up, down;  // each way's delay, ns
    int64_t jitter;    // each way's delay varies evenly by up to this, ns
    int64_t accuracy;  // what the estimate must keep to, ns
    // One packet in this many each way comes through up to 1 ms early (a
    // link that delays in steps); 0: none.
    int early = 0;
};

// The clock's counter at the station's (true) moment.
int64_t ClockAt(const Link& link, int64_t station) {
    return link.offset + station + static_cast<int64_t>(std::llround(station * link.ppm * 1e-6));
}

class ClockOffsetTest : public ::testing::TestWithParam<Link> {};

TEST_P(ClockOffsetTest, TheTruthIsWithinTheBoundAndTheBoundIsTight) {
    const Link link = GetParam();
    std::mt19937_64 random(7);
    std::uniform_int_distribution<int64_t> jitter(-link.jitter, link.jitter);
    std::uniform_int_distribution<int> lot(1, std::max(link.early, 1));
    std::uniform_int_distribution<int64_t> step(kMs / 4, kMs);
    auto way = [&](int64_t delay) {
        delay += jitter(random);
        return link.early && lot(random) == 1 ? delay - step(random) : delay;
    };
    ClockOffset offset;
    std::vector<int64_t> misses, early;  // all, and those of the first 20 s
    int64_t worstBound = 0;
    // Ten minutes, as a station pings: 300 trips 10 ms apart, then one every
    // 100 ms; asked at a moment between trips once 50 trips are in.
    int trips = 0;
    for (int64_t now = kSecond; now < 601 * kSecond; now += ++trips <= 300 ? 10 * kMs : 100 * kMs) {
        const int64_t up = way(link.up), down = way(link.down);
        const int64_t answered = now + up;
        ASSERT_TRUE(offset.Add({now, ClockAt(link, answered), answered + 50'000 + down}));
        if (trips < 50) continue;
        const int64_t asked = now + 7 * kMs;
        const auto estimate = offset.ToClock(asked);
        ASSERT_TRUE(estimate);
        const int64_t miss = estimate->clock - ClockAt(link, asked);
        ASSERT_LE(std::abs(miss), estimate->error)
            << link.name << ": the truth is outside the bound at " << now / kSecond << " s";
        misses.push_back(std::abs(miss));
        if (now < 21 * kSecond) early.push_back(std::abs(miss));
        worstBound = std::max(worstBound, estimate->error);
    }
    std::sort(early.begin(), early.end());
    std::sort(misses.begin(), misses.end());
    const int64_t median = misses[misses.size() / 2], p99 = misses[misses.size() * 99 / 100];
    EXPECT_LE(misses.back(), link.accuracy) << link.name << ": worst " << misses.back() << " ns";
    EXPECT_LE(worstBound, link.up + link.down + link.jitter * 2 + kMs) << link.name;
    if (link.ppm != 0) {
        EXPECT_NEAR(offset.driftPpm(), link.ppm, 5) << link.name;
    }
    std::printf(
        "%-22s median %6.3f ms, p99 %6.3f ms, worst %6.3f ms, bound up to %6.3f ms; "
        "the first 20 s: median %6.3f ms, worst %6.3f ms\n",
        link.name, median / 1e6, p99 / 1e6, misses.back() / 1e6, worstBound / 1e6,
        early[early.size() / 2] / 1e6, early.back() / 1e6);
}

INSTANTIATE_TEST_SUITE_P(
    Links, ClockOffsetTest,
    ::testing::Values(
        Link{"Steady", 0, 0, 5 * kMs, 5 * kMs, 0, kMs / 10},
        Link{"Jittered", 0, 0, 5 * kMs, 5 * kMs, 2 * kMs, kMs},
        Link{"ApartAndDrifting", 10'000 * kSecond, 100, 5 * kMs, 5 * kMs, 2 * kMs, kMs},
        Link{"DriftingBackwards", -10'000 * kSecond, -100, 5 * kMs, 5 * kMs, 2 * kMs, kMs},
        // Now and then a packet early, either way: the
        // shortest of a way moves, the few shortest do not.
        Link{"EarlyPackets", 10'000 * kSecond, 100, 5 * kMs, 5 * kMs, 2 * kMs, kMs * 4 / 10, 30},
        // One way slower than the other: no trip can tell, and
        // the bound (half the trip) still holds the truth; the
        // estimate is off by the difference's half.
        Link{"Lopsided", 10'000 * kSecond, 50, 7 * kMs, 3 * kMs, kMs, 3 * kMs}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ClockOffsetTest2, NothingIsKnownBeforeATripAndABackwardsTripIsNotTaken) {
    ClockOffset offset;
    EXPECT_FALSE(offset.ToClock(5));
    EXPECT_FALSE(offset.ToLocal(5));
    EXPECT_FALSE(offset.Add({100, 50, 99}));
    EXPECT_EQ(offset.trips(), 0u);
    ASSERT_TRUE(offset.Add({1000, 5000 + 1050, 1100}));
    const auto e = offset.ToClock(1050);
    ASSERT_TRUE(e);
    EXPECT_EQ(e->clock, 6050);
    EXPECT_EQ(e->error, 50) << "half the one trip";
}

TEST(ClockOffsetTest2, ABurstOfSlowTripsDoesNotMoveTheEstimate) {
    const Link link{"", 10'000 * kSecond, 100, 5 * kMs, 5 * kMs, 0, 0};
    ClockOffset offset;
    int64_t now = kSecond;
    for (; now < 61 * kSecond; now += 100 * kMs)
        offset.Add({now, ClockAt(link, now + 5 * kMs), now + 10 * kMs + 50'000});
    // Congestion: five seconds of trips 100 ms up and 5 ms down.
    for (const int64_t end = now + 5 * kSecond; now < end; now += 100 * kMs)
        offset.Add({now, ClockAt(link, now + 100 * kMs), now + 105 * kMs + 50'000});
    const auto e = offset.ToClock(now);
    ASSERT_TRUE(e);
    EXPECT_LE(std::abs(e->clock - ClockAt(link, now)), kMs / 10);
    EXPECT_LE(e->error, 6 * kMs) << "the bound is the short trips', not the slow ones'";
}

TEST(ClockOffsetTest2, ToLocalUndoesToClock) {
    const Link link{"", -10'000 * kSecond, -80, 3 * kMs, 3 * kMs, 0, 0};
    ClockOffset offset;
    for (int64_t now = kSecond; now < 31 * kSecond; now += 100 * kMs)
        offset.Add({now, ClockAt(link, now + 3 * kMs), now + 6 * kMs});
    for (const int64_t local : {kSecond, 20 * kSecond, 3600 * kSecond}) {
        const auto e = offset.ToClock(local);
        ASSERT_TRUE(e);
        const auto back = offset.ToLocal(e->clock);
        ASSERT_TRUE(back);
        EXPECT_LE(std::abs(*back - local), 2) << local;
    }
}

}  // namespace
}  // namespace temparix
