/*
 * Lets a streaming worker sleep until it is told to refill or quit, and lets other threads wait
 * until it is idle or gone. All state sits behind one mutex and one condition variable. Waiters
 * with different conditions share that variable, so changes go out with notify_all.
 */
#include "sound/ChannelEvents.h"

void ChannelEvents::Set() {
    std::lock_guard<std::mutex> lock(mutex_);
    if (closed_) return;
    signalled_ = true;
    changed_.notify_all();
}

uint32_t ChannelEvents::OpenQueue() {
    std::lock_guard<std::mutex> lock(mutex_);
    threadId_ = nextId_++;
    // Id 0 means that no worker runs, so the counter skips it: after 4294967295 it wraps to 0 and
    // becomes 1.
    if (nextId_ == 0) nextId_ = 1;
    quits_ = 0;
    busy_ = false;
    return threadId_;
}

bool ChannelEvents::PostQuit(uint32_t threadId) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (threadId == 0 || threadId != threadId_) return false;
    ++quits_;
    changed_.notify_all();
    return true;
}

void ChannelEvents::CloseEvent() {
    std::lock_guard<std::mutex> lock(mutex_);
    closed_ = true;
    signalled_ = false;
    changed_.notify_all();
}

ChannelEvents::Wake ChannelEvents::Wait(uint32_t timeoutMs) {
    const auto timeout = std::chrono::milliseconds(timeoutMs);
    std::unique_lock<std::mutex> lock(mutex_);
    if (!changed_.wait_for(lock, timeout, [this] { return signalled_ || quits_ > 0; })) return Wake::Timeout;
    // The event wins over a waiting quit, which stays counted for the next Wait. Message leaves
    // the count alone, so without TakeQuit the next Wait returns at once.
    if (signalled_) {
        signalled_ = false;
        // Set under the same lock that clears signalled_, so WaitIdle cannot see a gap between the
        // two.
        busy_ = true;
        return Wake::Event;
    }
    return Wake::Message;
}

void ChannelEvents::RefillDone() {
    std::lock_guard<std::mutex> lock(mutex_);
    busy_ = false;
    changed_.notify_all();
}

bool ChannelEvents::TakeQuit() {
    std::lock_guard<std::mutex> lock(mutex_);
    if (quits_ == 0) return false;
    --quits_;
    return true;
}

void ChannelEvents::CloseQueue() {
    std::lock_guard<std::mutex> lock(mutex_);
    threadId_ = 0;
    quits_ = 0;
    busy_ = false;
    changed_.notify_all();
}

bool ChannelEvents::WaitIdle(uint32_t timeoutMs) {
    const auto timeout = std::chrono::milliseconds(timeoutMs);
    std::unique_lock<std::mutex> lock(mutex_);
    // An event not yet taken counts as work, unless no worker is there to take it.
    return changed_.wait_for(lock, timeout, [this] { return !busy_ && (!signalled_ || threadId_ == 0); });
}

bool ChannelEvents::WaitEnded(uint32_t timeoutMs) {
    std::unique_lock<std::mutex> lock(mutex_);
    return changed_.wait_for(lock, std::chrono::milliseconds(timeoutMs), [this] { return threadId_ == 0; });
}
