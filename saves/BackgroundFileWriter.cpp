/*
 * Passes whole-file writes to one worker thread through a single job slot: Submit fills pending_,
 * Run empties it and calls write_, and Wait sleeps until nothing is pending or running. The mutex
 * guards that state but is released during the write, so Submit need not wait for the disk.
 */
#include "saves/BackgroundFileWriter.h"

BackgroundFileWriter::BackgroundFileWriter(WriteFunction write) : write_(std::move(write)) {}

BackgroundFileWriter::~BackgroundFileWriter() {
    {
        std::lock_guard lock(mutex_);
        quit_ = true;
    }
    wake_.notify_one();
    if (thread_.joinable()) thread_.join();
}

void BackgroundFileWriter::Submit(std::string path, std::string bytes) {
    {
        std::lock_guard lock(mutex_);
        pending_ = Job{std::move(path), std::move(bytes)};
        if (!thread_.joinable()) thread_ = std::thread([this] { Run(); });
    }
    wake_.notify_one();
}

bool BackgroundFileWriter::Wait() {
    std::unique_lock lock(mutex_);
    done_.wait(lock, [this] { return !pending_ && !running_; });
    return lastResult_;
}

// The pending job is written before the thread ends, so no write handed over
// is lost at the close.
void BackgroundFileWriter::Run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return pending_ || quit_; });
        if (!pending_) return;
        Job job = std::move(*pending_);
        pending_.reset();
        // Set under the same lock that empties pending_, so Wait cannot find both clear before the
        // write.
        running_ = true;
        lock.unlock();
        const bool ok = write_(job.path, reinterpret_cast<const uint8_t*>(job.bytes.data()), job.bytes.size());
        lock.lock();
        running_ = false;
        lastResult_ = ok;
        done_.notify_all();
    }
}
