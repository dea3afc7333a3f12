// The live publishing on its own: an engine and commands on fake time, the
// feed a browser view would read.

#include <gtest/gtest.h>

#include <string>

#include "clock/commandfixture.h"
#include "session/livefeed.h"
#include "session/livepublisher.h"

namespace temparix::test {
namespace {

class LivePublisherTest : public CommandTest {
  protected:
    uint64_t Revision() const { return feed.Current() ? feed.Current()->revision : 0; }

    LiveFeed feed;
    std::string profile;
    LivePublisher publisher{feed, *engine, settings, timers, laps, counter, profile};
};

// A snapshot goes out when a view would show something new, and the
// running time's own progress is none.
TEST_F(LivePublisherTest, PublishesWhatAViewWouldShowNotTheTicksProgress) {
    publisher.Note();
    const uint64_t first = Revision();
    ASSERT_GT(first, 0u);
    publisher.Note();
    EXPECT_EQ(Revision(), first) << "nothing changed";

    commands->StartStop();
    publisher.Note();
    ASSERT_EQ(Revision(), first + 1);
    EXPECT_TRUE(feed.Current()->running);
    Wait(1500);
    publisher.Note();
    EXPECT_EQ(Revision(), first + 1) << "the running clock moves as published";

    commands->TakeLap(false);
    publisher.Note();
    EXPECT_EQ(feed.Current()->laps.size(), 1u);
    const uint64_t afterLap = Revision();

    settings.digitColour = 255;
    profile = "3";
    publisher.Note();
    EXPECT_EQ(Revision(), afterLap + 1);
    EXPECT_EQ(feed.Current()->digitColour, 255);
    EXPECT_EQ(feed.Current()->profile, "3");
}

// New laps extend the list a viewer has; a list replaced is begun again.
TEST_F(LivePublisherTest, LapsExtendTheListUntilItIsReplaced) {
    commands->StartStop();
    commands->TakeLap(false);
    publisher.Note();
    const uint64_t epoch = feed.Current()->lapsEpoch;
    Wait(100);
    commands->TakeLap(false);
    publisher.Note();
    EXPECT_EQ(feed.Current()->laps.size(), 2u);
    EXPECT_EQ(feed.Current()->lapsEpoch, epoch);

    laps.Restore({{7, "00:00:07,00", "00:00:07,00", 7, 7}}, 7);
    publisher.LapsReplaced();
    publisher.Note();
    ASSERT_EQ(feed.Current()->laps.size(), 1u);
    EXPECT_EQ(feed.Current()->laps.back().number, 7);
    EXPECT_GT(feed.Current()->lapsEpoch, epoch);

    commands->ClearLapList();
    publisher.Note();
    EXPECT_EQ(feed.Current()->laps.size(), 0u);
}

}  // namespace
}  // namespace temparix::test
