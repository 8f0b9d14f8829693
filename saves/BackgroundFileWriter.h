#pragma once
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

// Writes a whole file on a thread of its own (one writer serves one file), so the user-interface thread
// only hands over a copy of the bytes. A write handed over while another for
// the same writer waits replaces it (the later bytes are the ones that
// count); one already running finishes first. The thread starts with the
// first write and ends with the writer, after the last write is done.
class BackgroundFileWriter {
public:
    // The routine that puts bytes into a file; false when it failed.
    using WriteFunction = std::function<bool(const std::string& path, const uint8_t* bytes, size_t size)>;

    explicit BackgroundFileWriter(WriteFunction write);
    ~BackgroundFileWriter();
    BackgroundFileWriter(const BackgroundFileWriter&) = delete;
    BackgroundFileWriter& operator=(const BackgroundFileWriter&) = delete;

    void Submit(std::string path, std::string bytes);
    // Returns once no write waits or runs; the result of the last one done
    // (true when there was none).
    bool Wait();

private:
    struct Job {
        std::string path;
        std::string bytes;
    };
    void Run();

    WriteFunction write_;
    std::mutex mutex_;
    std::condition_variable wake_;  // a job came, or the writer ends
    std::condition_variable done_;  // a job finished
    std::optional<Job> pending_;
    bool running_ = false;  // a job is being written
    bool quit_ = false;
    bool lastResult_ = true;
    std::thread thread_;
};
