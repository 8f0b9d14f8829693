#include "platform/qt/SdlAudio.h"

#include <SDL.h>
#include <alsa/asoundlib.h>

#include <chrono>
#include <cstdio>
#include <vector>

namespace platform {

namespace {
// The sound library prints every failed probe of a machine without a sound
// card; the one line below says what matters instead.
void QuietAlsa(const char*, int, const char*, int, const char*, ...) {}
}  // namespace

SdlAudio::SdlAudio() {
    snd_lib_error_set_handler(&QuietAlsa);
    if (!OpenDevice()) {
        std::fprintf(stderr, "velamor: no sound device (%s); the game plays silently\n", SDL_GetError());
        mixer_ = Mixer::Create(44100);
        mixer_->SetPlayListener([this] { Wake(); });
        nullOutput_ = std::thread([this] { RunNullOutput(); });
        return;
    }
    mixer_->SetPlayListener([this] { Wake(); });
    deviceRest_ = std::thread([this] { RunDeviceRest(); });
}

SdlAudio::~SdlAudio() {
    mixer_->SetPlayListener(nullptr);
    {
        std::lock_guard<std::mutex> lock(restMutex_);
        stopping_ = true;
    }
    restChanged_.notify_all();
    if (deviceRest_.joinable()) deviceRest_.join();  // lets go of the device first
    if (device_) SDL_CloseAudioDevice(device_);
    if (sdlStarted_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    if (nullOutput_.joinable()) nullOutput_.join();
}

bool SdlAudio::OpenDevice() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    sdlStarted_ = true;
    SDL_AudioSpec wanted{}, got{};
    wanted.freq = kWantedRate;
    wanted.format = AUDIO_S16SYS;
    wanted.channels = 2;
    wanted.samples = kPeriodFrames;
    wanted.callback = &SdlAudio::Callback;
    wanted.userdata = this;
    device_ = SDL_OpenAudioDevice(nullptr, 0, &wanted, &got, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
    if (device_ == 0) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        sdlStarted_ = false;
        return false;
    }
    // The callback starts only once the mixer exists.
    mixer_ = Mixer::Create(got.freq);
    SDL_PauseAudioDevice(device_, 0);
    return true;
}

void SdlAudio::Callback(void* self, uint8_t* stream, int bytes) {
    auto* audio = static_cast<SdlAudio*>(self);
    audio->mixer_->Mix(reinterpret_cast<int16_t*>(stream), uint32_t(bytes) / 4);
    if (audio->mixer_->AnyPlaying()) {
        audio->quietPeriods_ = 0;
        return;
    }
    if (++audio->quietPeriods_ < kQuietPeriodsBeforeRest) return;
    audio->quietPeriods_ = 0;
    {
        std::lock_guard<std::mutex> lock(audio->restMutex_);
        audio->restWanted_ = true;
    }
    audio->restChanged_.notify_all();
}

// Holds the device's lock while the output rests: the audio thread then
// sleeps on it instead of writing silence every period.
void SdlAudio::RunDeviceRest() {
    std::unique_lock<std::mutex> lock(restMutex_);
    for (;;) {
        restChanged_.wait(lock, [this] { return restWanted_ || stopping_; });
        if (stopping_) return;
        restWanted_ = false;
        lock.unlock();
        SDL_LockAudioDevice(device_);  // waits for a running callback to end
        lock.lock();
        const bool open = RestUntilWoken(lock);
        lock.unlock();
        SDL_UnlockAudioDevice(device_);
        lock.lock();
        if (!open) return;
    }
}

bool SdlAudio::RestUntilWoken(std::unique_lock<std::mutex>& lock) {
    // A Play that came before this point has set its buffer playing already.
    woken_ = false;
    if (stopping_) return false;
    if (mixer_->AnyPlaying()) return true;
    resting_ = true;
    restChanged_.wait(lock, [this] { return woken_ || stopping_; });
    resting_ = false;
    return !stopping_;
}

void SdlAudio::Wake() {
    {
        std::lock_guard<std::mutex> lock(restMutex_);
        woken_ = true;
    }
    restChanged_.notify_all();
}

bool SdlAudio::Resting() {
    std::lock_guard<std::mutex> lock(restMutex_);
    return resting_;
}

// Mixes whole periods as real time passes, so that the play cursors move as
// they would with a device; rests like the device while nothing plays, and
// counts time afresh from the wake-up so that no owed periods skip a start.
void SdlAudio::RunNullOutput() {
    using Clock = std::chrono::steady_clock;
    const int32_t rate = mixer_->Rate();
    const uint32_t period = uint32_t(rate / 100);  // 10 ms
    std::vector<int16_t> scratch(size_t(period) * 2);
    Clock::time_point start = Clock::now();
    uint64_t mixed = 0;
    int32_t quiet = 0;
    while (!stopping_) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        auto elapsed = std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - start).count();
        uint64_t due = uint64_t(elapsed) * uint64_t(rate) / 1000000u;
        while (mixed + period <= due && !stopping_) {
            mixer_->Mix(scratch.data(), period);
            mixed += period;
            quiet = mixer_->AnyPlaying() ? 0 : quiet + 1;
        }
        if (quiet < kQuietNullPeriodsBeforeRest) continue;
        std::unique_lock<std::mutex> lock(restMutex_);
        if (!RestUntilWoken(lock)) return;
        start = Clock::now();
        mixed = 0;
        quiet = 0;
    }
}

std::unique_ptr<SoundBuffer> SdlAudio::CreateBuffer(const PcmFormat& format, uint32_t bytes) {
    return mixer_->CreateBuffer(format, bytes);
}

}  // namespace platform

// ---- the Qt backend's sound device ----
#include "platform/qt/QtBackend.h"

namespace platform {
SoundDevice* QtBackend::Audio() {
    if (!audio_) audio_ = std::make_unique<SdlAudio>();
    return audio_.get();
}
}  // namespace platform
