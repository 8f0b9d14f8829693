/*
 * Checks which submitted writes reach the disk, using a fake write routine that can be held so
 * that the order is fixed without sleeping. A test sets held before the first Submit, waits in
 * WaitEntered until the writer is inside the routine, submits more and then calls Release. The
 * mutex guards the state shared with the writer's thread.
 */
#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>
#include <string>
#include <vector>

#include "saves/BackgroundFileWriter.h"

namespace {

// A write routine that logs what it was given and, while held, keeps the
// first write waiting inside it.
struct FakeDisk {
    std::mutex mutex;
    std::condition_variable changed;
    std::vector<std::string> written;  // path=bytes
    bool held = false;
    // Stays set after the first write, so WaitEntered can only wait for that one.
    bool entered = false;
    bool result = true;

    // The routine keeps a pointer to this object, so the disk has to be declared before the writer
    // and outlive it.
    BackgroundFileWriter::WriteFunction Function() {
        return [this](const std::string& path, const uint8_t* bytes, size_t size) {
            std::unique_lock lock(mutex);
            entered = true;
            changed.notify_all();
            // Waiting gives up the mutex, which lets WaitEntered and Release take it while the
            // write is held.
            changed.wait(lock, [this] { return !held; });
            written.push_back(path + "=" + std::string(reinterpret_cast<const char*>(bytes), size));
            return result;
        };
    }
    void WaitEntered() {
        std::unique_lock lock(mutex);
        changed.wait(lock, [this] { return entered; });
    }
    void Release() {
        std::lock_guard lock(mutex);
        held = false;
        changed.notify_all();
    }
};

TEST(BackgroundFileWriter, ALaterWriteReplacesTheWaitingOneButNotTheRunningOne) {
    FakeDisk disk;
    disk.held = true;
    BackgroundFileWriter writer(disk.Function());
    writer.Submit("g", "first");
    disk.WaitEntered();  // "first" is being written
    writer.Submit("g", "second");
    writer.Submit("g", "third");
    disk.Release();
    EXPECT_TRUE(writer.Wait());
    EXPECT_EQ(disk.written, (std::vector<std::string>{"g=first", "g=third"}));
}

TEST(BackgroundFileWriter, WaitGivesTheLastWritesResult) {
    FakeDisk disk;
    BackgroundFileWriter writer(disk.Function());
    EXPECT_TRUE(writer.Wait()) << "nothing written yet";
    disk.result = false;
    writer.Submit("g", "a");
    EXPECT_FALSE(writer.Wait());
    disk.result = true;
    writer.Submit("g", "b");
    EXPECT_TRUE(writer.Wait());
}

TEST(BackgroundFileWriter, TheEndOfTheWriterFinishesTheWaitingWrite) {
    FakeDisk disk;
    disk.held = true;
    {
        BackgroundFileWriter writer(disk.Function());
        writer.Submit("g", "first");
        disk.WaitEntered();
        writer.Submit("g", "last");
        // Must come before the scope ends, since the writer's destructor waits for the held write.
        disk.Release();
    }
    EXPECT_EQ(disk.written, (std::vector<std::string>{"g=first", "g=last"}));
}

}  // namespace
