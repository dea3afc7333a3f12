#include "session/livefeed.h"

namespace temparix {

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
