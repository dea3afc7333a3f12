#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>

#include "inputs/temparix_adapter.h"

namespace temparix {

// A command an adapter sent: 1 Start, 2 Stop, 3 reset, 4 lap, with the
// adapter's info passed through.
struct AdapterCommand {
    int command = 0;
    intptr_t info = 0;
    // Its place in the order of acceptance (from 1), and the counter reading
    // when it was accepted, the moment the command acts as of.
    uint64_t sequence = 0;
    std::optional<int64_t> moment;
};

// Where adapters' callbacks queue their commands for the main thread. Any
// thread may offer; the consumer is woken once per accepted command and takes
// them one by one in the order they were accepted. While closed (before the
// window opens it, after it goes) every offer is refused.
class AdapterQueue {
  public:
    static constexpr size_t kCapacity = 10000;

    // The process's queue, which the callback feeds; never destroyed, so a
    // late adapter thread always finds it.
    static AdapterQueue& Process();

    // False for an unknown code, a full queue or a closed one. `wake` runs
    // under the queue's lock, so none runs after Close returns.
    bool Offer(intptr_t info, int32_t code);
    // Starts taking commands; `wake` is called once for each one accepted.
    // `now` reads the counter for a command's moment; `accepted` sees each
    // command as it is accepted, before the callback returns. Both run under
    // the queue's lock, in the adapter's thread.
    void Open(std::function<void()> wake, std::function<std::optional<int64_t>()> now = nullptr,
              std::function<void(const AdapterCommand&)> accepted = nullptr);
    // Refuses further commands and forgets those not taken.
    void Close();
    std::optional<AdapterCommand> Take();
    size_t pending();

  private:
    std::mutex mutex_;
    std::deque<AdapterCommand> commands_;
    std::function<void()> wake_;
    std::function<std::optional<int64_t>()> now_;
    std::function<void(const AdapterCommand&)> accepted_;
    uint64_t sequence_ = 0;
    bool open_ = false;
};

}  // namespace temparix

extern "C" {
// The callback every adapter gets: queues codes -1..-4 on the process's queue.
int32_t TEMPARIX_CALLBACK_CALL AdapterCallback(intptr_t info, int32_t code);
}
