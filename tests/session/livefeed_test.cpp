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
        s.laps.resize(static_cast<size_t>(i % 5));
        s.text = std::to_string(i);
        feed.Publish(std::move(s));
    }
    done = true;
    for (auto& t : readers) t.join();
    EXPECT_EQ(faults.load(), 0);
    EXPECT_EQ(feed.Current()->revision, static_cast<uint64_t>(kSnapshots));
    EXPECT_EQ(heard.load(), kSnapshots);
}

}  // namespace
}  // namespace temparix::test
