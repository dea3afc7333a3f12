/*
 * Passes commands from adapter threads to the thread that calls Take, with one mutex guarding the
 * commands, the hooks and the open flag. AdapterCallback hands each code to Offer, which checks
 * it, stamps it, queues it and then calls the hooks.
 */
#include "inputs/adapterqueue.h"

namespace temparix {

AdapterQueue& AdapterQueue::Process() {
    static AdapterQueue* queue = new AdapterQueue;  // outlives every thread
    return *queue;
}

bool AdapterQueue::Offer(intptr_t info, int32_t code) {
    if (code < TEMPARIX_CMD_LAP || code > TEMPARIX_CMD_START) return false;
    std::lock_guard<std::mutex> lock(mutex_);
    if (!open_ || commands_.size() >= kCapacity) return false;
    AdapterCommand& c = commands_.emplace_back();
    // The codes are negative: -4 becomes command 4, a lap.
    c.command = -code;
    c.info = info;
    // Counted after the checks, so refused offers leave no gap; closing and reopening don't reset
    // it.
    c.sequence = ++sequence_;
    // The hooks run with the mutex held, so one that called back into this queue would deadlock.
    if (now_) c.moment = now_();
    if (accepted_) accepted_(c);
    if (wake_) wake_();
    return true;
}

void AdapterQueue::Open(std::function<void()> wake, std::function<std::optional<int64_t>()> now,
                        std::function<void(const AdapterCommand&)> accepted) {
    std::lock_guard<std::mutex> lock(mutex_);
    commands_.clear();
    wake_ = std::move(wake);
    now_ = std::move(now);
    accepted_ = std::move(accepted);
    open_ = true;
}

void AdapterQueue::Close() {
    std::lock_guard<std::mutex> lock(mutex_);
    open_ = false;
    wake_ = nullptr;
    now_ = nullptr;
    accepted_ = nullptr;
    commands_.clear();
}

std::optional<AdapterCommand> AdapterQueue::Take() {
    std::lock_guard<std::mutex> lock(mutex_);
    if (commands_.empty()) return std::nullopt;
    const AdapterCommand c = commands_.front();
    commands_.pop_front();
    return c;
}

size_t AdapterQueue::pending() {
    std::lock_guard<std::mutex> lock(mutex_);
    return commands_.size();
}

}  // namespace temparix

extern "C" int32_t TEMPARIX_CALLBACK_CALL AdapterCallback(intptr_t info, int32_t code) {
    return temparix::AdapterQueue::Process().Offer(info, code) ? 1 : 0;
}
