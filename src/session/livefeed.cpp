#include "session/livefeed.h"

namespace temparix {

void LiveFeed::Publish(LiveSnapshot snapshot) {
    snapshot.revision = ++revision_;
    current_.store(std::make_shared<const LiveSnapshot>(std::move(snapshot)));
    if (listener_) listener_();
}

}  // namespace temparix
