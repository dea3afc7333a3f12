// The live feed across threads: readers on other threads see whole
// snapshots in the order they were published while the clock publishes.
// Without Qt, so ThreadSanitizer runs it.

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "session/livefeed.h"

namespace temparix::test {
namespace {

TEST(LiveFeed, ReadersSeeWholeSnapshotsInOrderWhileTheClockPublishes) {
    LiveFeed feed;
    std::atomic<int> heard{0};
    feed.SetListener([&heard] { heard.fetch_add(1, std::memory_order_relaxed); });
    constexpr int kSnapshots = 20000;
    std::atomic<bool> done{false};
    std::vector<std::thread> readers;
    std::atomic<int> faults{0};
    for (int r = 0; r < 3; ++r) {
        readers.emplace_back([&] {
            uint64_t last = 0;
            while (!done.load()) {
                const auto s = feed.Current();
                if (s->revision == 0) continue;  // nothing published yet
                // Every field of one snapshot belongs to the same publishing.
                const bool whole = s->counter == static_cast<int64_t>(s->revision) * 10 &&
                                   s->laps.size() == s->revision % 5 &&
                                   s->text == std::to_string(s->revision);
                if (!whole || s->revision < last) faults.fetch_add(1);
                last = s->revision;
            }
        });
    }
    for (int i = 1; i <= kSnapshots; ++i) {
        LiveSnapshot s;
        s.counter = static_cast<int64_t>(i) * 10;
        for (int k = 0; k < i % 5; ++k) s.laps = s.laps.With({});
        s.text = std::to_string(i);
        feed.Publish(std::move(s));
    }
    done = true;
    for (auto& t : readers) t.join();
    EXPECT_EQ(faults.load(), 0);
    EXPECT_EQ(feed.Current()->revision, static_cast<uint64_t>(kSnapshots));
    EXPECT_EQ(heard.load(), kSnapshots);
}

// A lap list grows by sharing what it had: each list keeps its own laps,
// also across the chunks the lists share, and reads back in order.
TEST(LiveFeed, LapListsShareWhatTheyHadAndKeepTheirOwn) {
    std::vector<LiveLaps> lists{LiveLaps()};
    for (int n = 1; n <= 300; ++n) lists.push_back(lists.back().With({n, "", "", n * 1.0, 1.0}));
    for (size_t size : {0u, 1u, 63u, 64u, 65u, 128u, 300u}) {
        const LiveLaps& laps = lists[size];
        ASSERT_EQ(laps.size(), size);
        int expected = 1;
        for (const LiveLap& lap : laps) EXPECT_EQ(lap.number, expected++);
        EXPECT_EQ(expected, static_cast<int>(size) + 1);
        if (size > 0) {
            EXPECT_EQ(laps.back().number, static_cast<int>(size));
        }
    }
    const LiveLaps listed{{1, "a", "b", 1, 1}, {2, "c", "d", 2, 1}};
    EXPECT_EQ(listed.size(), 2u);
    EXPECT_EQ(listed[1].display, "c");
}

}  // namespace
}  // namespace temparix::test
