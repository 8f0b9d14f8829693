/*
 * Messages for the interface thread are held by kind, and Remove picks the next one by priority.
 * Posted messages are stored whole, while quit, paint and timer messages are made from saved state
 * only when removed. Each method of the queue takes the same mutex, which is not recursive, so
 * none may call another while holding it. The caller supplies the time in milliseconds, and it
 * must come from one clock throughout.
 */
#include "platform/MessageQueue.h"

#include <algorithm>

namespace platform {

MessageQueue& ThreadQueue() {
    static MessageQueue queue;
    return queue;
}

void MessageQueue::Post(const Message& message) {
    std::lock_guard lock(mutex_);
    posted_.push_back(message);
}

void MessageQueue::PostQuit(int exitCode) {
    std::lock_guard lock(mutex_);
    quit_ = true;
    exitCode_ = exitCode;
}

static Rect Union(const Rect& a, const Rect& b) {
    // An empty side is skipped, as its coordinates would otherwise stretch the bounding box.
    if (a.IsEmpty()) return b;
    if (b.IsEmpty()) return a;
    return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
            std::max(a.bottom, b.bottom)};
}

bool MessageQueue::Remove(Message& out, uint32_t now) {
    std::lock_guard lock(mutex_);
    if (!posted_.empty()) {
        out = posted_.front();
        posted_.pop_front();
        return true;
    }
    if (quit_) {
        // Clearing the flag makes one PostQuit yield one WM_QUIT.
        quit_ = false;
        out = Message{0, WM_QUIT, uintptr_t(exitCode_), 0, now, {}};
        return true;
    }
    if (!paint_.empty()) {
        auto it = paint_.begin();
        out = Message{it->first, WM_PAINT, 0, 0, now, {}};
        // The region moves here so that PaintRect can still report it while the window handles the
        // message. A later Invalidate starts a fresh region.
        lastPainted_[it->first] = it->second;
        paint_.erase(it);
        return true;
    }
    for (auto& t : timers_) {
        // The signed difference survives the clock's wrap: due 0xFFFFFFFB and now 5 give 10, so
        // the timer is due. It holds while the two are less than 2^31 ms apart.
        if (int32_t(now - t.due) >= 0) {
            // One message however many intervals passed.
            t.due = now + t.interval;
            out = Message{t.window, WM_TIMER, t.id, 0, now, {}};
            return true;
        }
    }
    return false;
}

void MessageQueue::SetTimer(WindowHandle window, uintptr_t id, uint32_t intervalMs, uint32_t now) {
    std::lock_guard lock(mutex_);
    for (auto& t : timers_) {
        if (t.window == window && t.id == id) {
            // Setting an existing window and id pair restarts that timer instead of adding a
            // second.
            t.interval = intervalMs;
            t.due = now + intervalMs;
            return;
        }
    }
    timers_.push_back({window, id, intervalMs, now + intervalMs});
}

void MessageQueue::KillTimer(WindowHandle window, uintptr_t id) {
    std::lock_guard lock(mutex_);
    std::erase_if(timers_, [&](const Timer& t) { return t.window == window && t.id == id; });
}

void MessageQueue::KillTimers(WindowHandle window) {
    std::lock_guard lock(mutex_);
    std::erase_if(timers_, [&](const Timer& t) { return t.window == window; });
}

void MessageQueue::Invalidate(WindowHandle window, const Rect& rect) {
    std::lock_guard lock(mutex_);
    // A window with nothing waiting starts from a default rectangle. The entry itself is what
    // makes Remove deliver WM_PAINT.
    paint_[window] = Union(paint_[window], rect);
}

Rect MessageQueue::PaintRect(WindowHandle window) const {
    std::lock_guard lock(mutex_);
    auto it = lastPainted_.find(window);
    return it == lastPainted_.end() ? Rect{} : it->second;
}

void MessageQueue::DropWindow(WindowHandle window) {
    // Messages already posted for the window are not touched and still come out of Remove.
    std::lock_guard lock(mutex_);
    std::erase_if(timers_, [&](const Timer& t) { return t.window == window; });
    paint_.erase(window);
    lastPainted_.erase(window);
}

size_t MessageQueue::PendingCount() const {
    std::lock_guard lock(mutex_);
    return posted_.size();
}

uint32_t MessageQueue::MsUntilReady(uint32_t now, uint32_t maxMs) const {
    std::lock_guard lock(mutex_);
    // These tests mirror those in Remove; a new kind of message needs adding to both, or a waiting
    // caller would sleep past it.
    if (!posted_.empty() || quit_ || !paint_.empty()) return 0;
    uint32_t ms = maxMs;
    for (const auto& t : timers_) {
        const int32_t left = int32_t(t.due - now);
        if (left <= 0) return 0;
        ms = std::min(ms, uint32_t(left));
    }
    return ms;
}

void MessageQueue::Reset() {
    std::lock_guard lock(mutex_);
    posted_.clear();
    quit_ = false;
    exitCode_ = 0;
    paint_.clear();
    lastPainted_.clear();
    timers_.clear();
}

}  // namespace platform
