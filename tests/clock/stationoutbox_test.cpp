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
    EXPECT_EQ(outbox.Take("startstop", 1500 * kMs), "finish:1");
    EXPECT_EQ(outbox.Take("lap", 1700 * kMs), "finish:2");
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

// What a killed run of the station left unconfirmed goes first, under the
// ids it had, then what this run takes.
TEST(StationOutboxTest, CommandsOfAnEarlierRunGoFirstUnderTheirOwnIds) {
    StationOutbox outbox("gate-2");
    outbox.Take("lap", 1800 * kMs);
    outbox.Resume("gate-1:7", "lap", 1500 * kMs);
    outbox.Resume("gate-1:9", "startstop", 1600 * kMs);
    const auto out = outbox.Due(KnownOffset());
    EXPECT_EQ(Ids(out), (std::vector<std::string>{"gate-1:7", "gate-1:9", "gate-2:1"}));
    EXPECT_EQ(out[0].at, 1500 * kMs + 10'000'000'000'000);
    outbox.Confirmed("gate-1:7");
    EXPECT_EQ(outbox.waiting(), 2u);
}

}  // namespace
}  // namespace temparix
