#include "session/livefeed.h"

namespace temparix {

LiveLaps LiveLaps::With(LiveLap lap) const {
    LiveLaps next;
    Chunk last = last_ ? *last_ : Chunk{};
    last.push_back(std::move(lap));
    if (last.size() < kChunk) {
        next.full_ = full_ ? full_ : std::make_shared<const Chunks>();
        next.last_ = std::make_shared<const Chunk>(std::move(last));
        return next;
    }
    // The last chunk is full: it joins the shared ones (once every kChunk laps).
    Chunks full = full_ ? *full_ : Chunks{};
    full.push_back(std::make_shared<const Chunk>(std::move(last)));
    next.full_ = std::make_shared<const Chunks>(std::move(full));
    next.last_ = std::make_shared<const Chunk>();
    return next;
}

void LiveFeed::Publish(LiveSnapshot snapshot) {
    snapshot.revision = ++revision_;
    auto next = std::make_shared<const LiveSnapshot>(std::move(snapshot));
    {
        std::lock_guard<std::mutex> hold(lock_);
        current_.swap(next);
    }  // the snapshot replaced goes with the last reader that holds it, outside the lock
    if (listener_) listener_();
}

}  // namespace temparix
