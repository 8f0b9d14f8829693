#pragma once
#include <deque>
#include <map>
#include <mutex>
#include <vector>

#include "platform/Messages.h"

namespace platform {

// The user-interface thread's queue. Posted messages and input come out in
// arrival order; WM_QUIT once nothing is posted; WM_PAINT and WM_TIMER only
// when nothing else waits. A timer delivers one coalesced WM_TIMER at a time.
class MessageQueue {
public:
    void Post(const Message& message);
    void PostQuit(int exitCode);
    bool Remove(Message& out, uint32_t now);
    void SetTimer(WindowHandle window, uintptr_t id, uint32_t intervalMs, uint32_t now);
    void KillTimer(WindowHandle window, uintptr_t id);
    void KillTimers(WindowHandle window);
    void Invalidate(WindowHandle window, const Rect& rect);
    Rect PaintRect(WindowHandle window) const;
    void DropWindow(WindowHandle window);
    size_t PendingCount() const;
    // 0 when a message could be removed at now; else the ms until the next
    // timer is due, at most maxMs.
    uint32_t MsUntilReady(uint32_t now, uint32_t maxMs) const;
    // Forgets everything queued and every timer (a test's fresh start).
    void Reset();

private:
    struct Timer {
        WindowHandle window;
        uintptr_t id;
        uint32_t interval;
        uint32_t due;
    };
    mutable std::mutex mutex_;
    std::deque<Message> posted_;
    bool quit_ = false;
    int exitCode_ = 0;
    std::map<WindowHandle, Rect> paint_;        // waiting paint regions
    std::map<WindowHandle, Rect> lastPainted_;  // last removed paint region
    std::vector<Timer> timers_;
};

MessageQueue& ThreadQueue();

}  // namespace platform
