#pragma once
// <chrono> itself cannot be compiled to Shift-JIS; the durations come with
// <condition_variable>.
#include <condition_variable>
#include <cstdint>
#include <mutex>

// What a streaming worker waits on: its channel's auto-reset wake event and
// the worker's own message queue, which only ever carries the quit message.
// The event belongs to the channel for the whole run; a queue lives from the
// worker's start to its end, so a quit posted to an ended worker is dropped
// instead of ending the next one.
class ChannelEvents {
public:
    enum class Wake { Event, Message, Timeout };

    // Sets the wake event (nothing once the event is closed).
    void Set();
    // Opens the queue of a worker about to start; returns its thread id.
    uint32_t OpenQueue();
    // Posts the quit message to the worker of that id; false when no such
    // worker runs.
    bool PostQuit(uint32_t threadId);
    void CloseEvent();

    // ---- on the worker ----
    // Waits for the event (which it resets) or a message. After Event the
    // worker counts as busy until RefillDone.
    Wake Wait(uint32_t timeoutMs);
    void RefillDone();
    // Removes one quit message; false when none is queued.
    bool TakeQuit();
    // The worker ends: its queue is gone.
    void CloseQueue();

    // Waits until the worker has taken the event and finished that refill,
    // or no worker runs; false on time-out. Used by the test mode in which
    // the fader waits for every refill it asks for.
    bool WaitIdle(uint32_t timeoutMs);
    // Waits until no worker runs on this channel; false on time-out.
    bool WaitEnded(uint32_t timeoutMs);

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    bool signalled_ = false;
    bool closed_ = false;
    bool busy_ = false;
    uint32_t threadId_ = 0;
    uint32_t nextId_ = 1;
    int32_t quits_ = 0;
};
