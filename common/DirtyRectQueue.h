#pragma once
#include <deque>

#include "platform/Messages.h"

// Back-buffer rectangles that the game loop copies to the window each turn;
// the compositor, the message window and the effects push to it.
class DirtyRectQueue {
public:
    void Push(const platform::Rect& r) { rects_.push_back(r); }
    bool Pop(platform::Rect& out) {
        if (rects_.empty()) return false;
        out = rects_.front();
        rects_.pop_front();
        return true;
    }
    bool Empty() const { return rects_.empty(); }
    size_t Size() const { return rects_.size(); }
    void Clear() { rects_.clear(); }

private:
    std::deque<platform::Rect> rects_;
};
