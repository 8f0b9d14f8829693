/*
 * Plays media without decoding anything: a player's position is computed from the clock whenever
 * it is asked for. HeadlessMedia makes the players and shares one Record with each, which the
 * player updates as it is driven and tests read back. Render has to succeed before Run does
 * anything, since the length is zero until then.
 */
#include "platform/headless/HeadlessMedia.h"

#include <algorithm>

namespace platform {
namespace {

class FakePlayer final : public MediaPlayer {
public:
    FakePlayer(const HeadlessMedia& media, std::shared_ptr<HeadlessMedia::Record> record,
               std::function<uint32_t()> clock)
        : media_(media), record_(std::move(record)), clock_(std::move(clock)) {}
    ~FakePlayer() override {
        record_->running = false;
        record_->videoVisible = false;
        record_->released = true;
    }

    int Render(const std::string& path) override {
        record_->path = path;
        // With no slash in the path, find_last_of gives npos, and adding 1 wraps to 0, so the
        // whole path is the name.
        const std::string name = path.substr(path.find_last_of('/') + 1);
        auto it = media_.files.find(name);
        if (it == media_.files.end()) return 1;
        file_ = it->second;
        rendered_ = true;
        stop_ = Length();
        return 0;
    }
    void Run() override {
        if (!rendered_ || record_->running) return;
        since_ = clock_();
        record_->running = true;
        ++record_->runs;
    }
    void Stop() override {
        // Must come before running is cleared, because CurrentPosition adds the time since Run
        // only while running is set.
        base_ = CurrentPosition();
        record_->running = false;
    }
    int64_t CurrentPosition() override {
        int64_t at = base_;
        // Unsigned subtraction keeps the elapsed time right when the millisecond clock wraps past
        // zero.
        if (record_->running) at += int64_t(uint32_t(clock_() - since_)) * MediaUnitsPerMs;
        // From the error point on, the position reads as the stop position. With a length of 1000
        // ms, an error at 400 ms and the default stop, it jumps from just under 400 to 1000.
        if (file_.errorAtMs >= 0 && at >= file_.errorAtMs * MediaUnitsPerMs) return stop_;
        return std::min(at, stop_);
    }
    int64_t StopPosition() override { return stop_; }
    int64_t AvailableEnd() override { return Length(); }
    void SetPositions(int64_t current, int64_t stop) override {
        base_ = std::clamp<int64_t>(current, 0, Length());
        stop_ = std::clamp<int64_t>(stop, 0, Length());
        // Restarts the time count, or a running player would add the time played before the seek
        // to the new position.
        since_ = clock_();
    }
    bool HasAudio() override { return rendered_ && file_.audio; }
    void SetVolume(int32_t volume) override {
        volume_ = volume;
        record_->volumes.push_back(volume);
    }
    int32_t Volume() override { return volume_; }
    void ShowVideo(WindowHandle owner, const Rect& rect) override {
        record_->videoOwner = owner;
        record_->videoRect = rect;
        record_->videoVisible = true;
    }
    void HideVideo() override {
        record_->videoVisible = false;
        record_->videoOwner = 0;
    }

private:
    int64_t Length() const { return rendered_ ? int64_t(file_.lengthMs) * MediaUnitsPerMs : 0; }

    // Held by reference and read in Render, so the HeadlessMedia must still exist then.
    const HeadlessMedia& media_;
    std::shared_ptr<HeadlessMedia::Record> record_;
    std::function<uint32_t()> clock_;
    HeadlessMedia::File file_;
    bool rendered_ = false;
    int64_t base_ = 0;
    int64_t stop_ = 0;
    uint32_t since_ = 0;
    int32_t volume_ = 0;
};

}  // namespace

std::unique_ptr<MediaPlayer> HeadlessMedia::Create(bool video) {
    ++creationAttempts;
    if (creationFails) return nullptr;
    auto record = std::make_shared<Record>();
    record->video = video;
    records.push_back(record);
    return std::make_unique<FakePlayer>(*this, record, clock_);
}

HeadlessMedia::Record* HeadlessMedia::Last(bool video) const {
    for (auto it = records.rbegin(); it != records.rend(); ++it)
        if ((*it)->video == video) return it->get();
    return nullptr;
}

}  // namespace platform
