// What a station keeps until the clock has it: ids, order, the moments on
// the clock's counter, and the resending after a broken link.

#include <gtest/gtest.h>

#include "clock/stationoutbox.h"

namespace temparix {
namespace {

constexpr int64_t kMs = 1'000'000;

// A clock 10 000 s ahead of the station, 4 ms each way.
ClockOffset KnownOffset() {
    ClockOffset offset;
    for (int64_t now = 1000 * kMs; now < 2000 * kMs; now += 100 * kMs)
        offset.Add({now, now + 4 * kMs + 10'000'000'000'000, now + 8 * kMs});
    return offset;
}

std::vector<std::string> Ids(const std::vector<StationOutbox::Outgoing>& out) {
    std::vector<std::string> ids;
    for (const auto& o : out) ids.push_back(o.id);
    return ids;
}

TEST(StationOutboxTest, CommandsWaitForTheOffsetAndGoOutInOrderWithTheClocksMoments) {
    StationOutbox outbox("finish");
    EXPECT_EQ(outbox.Take("startstop", 1500 * kMs), 1u);
    EXPECT_EQ(outbox.Take("lap", 1700 * kMs), 2u);
    EXPECT_TRUE(outbox.Due(ClockOffset()).empty()) << "nothing before the offset is known";
    const auto out = outbox.Due(KnownOffset());
    ASSERT_EQ(Ids(out), (std::vector<std::string>{"finish:1", "finish:2"}));
    EXPECT_EQ(out[0].command, "startstop");
    EXPECT_EQ(out[1].command, "lap");
    EXPECT_EQ(out[1].at, 1700 * kMs + 10'000'000'000'000);
    EXPECT_LE(out[1].error, 5 * kMs);
    EXPECT_TRUE(outbox.Due(KnownOffset()).empty()) << "sent once on a link";
}

TEST(StationOutboxTest, OnlyWhatTheClockConfirmedIsLetGoAndTheRestGoesAgainAfterABreak) {
    StationOutbox outbox("start", 41);
    for (int i = 0; i < 3; ++i) outbox.Take("lap", (1500 + i) * kMs);
    const ClockOffset offset = KnownOffset();
    ASSERT_EQ(outbox.Due(offset).size(), 3u);
    outbox.Confirmed("start:41");
    outbox.Confirmed("start:43");
    outbox.Confirmed("start:43");   // a repeat's answer
    outbox.Confirmed("finish:42");  // another station's
    EXPECT_EQ(outbox.waiting(), 1u);
    outbox.Take("startstop", 1600 * kMs);
    outbox.LinkLost();
    EXPECT_EQ(Ids(outbox.Due(offset)), (std::vector<std::string>{"start:42", "start:44"}))
        << "the same ids, in the order taken";
    EXPECT_EQ(outbox.next(), 45u);
}

}  // namespace
}  // namespace temparix
