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
        nullOutput_ = std::thread([this] { RunNullOutput(); });
    }
}

SdlAudio::~SdlAudio() {
    if (device_) SDL_CloseAudioDevice(device_);
    if (sdlStarted_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    stopping_ = true;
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
}

// Mixes whole periods as real time passes, so that the play cursors move as
// they would with a device.
void SdlAudio::RunNullOutput() {
    using Clock = std::chrono::steady_clock;
    const int32_t rate = mixer_->Rate();
    const uint32_t period = uint32_t(rate / 100);  // 10 ms
    std::vector<int16_t> scratch(size_t(period) * 2);
    const Clock::time_point start = Clock::now();
    uint64_t mixed = 0;
    while (!stopping_) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        auto elapsed = std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - start).count();
        uint64_t due = uint64_t(elapsed) * uint64_t(rate) / 1000000u;
        while (mixed + period <= due && !stopping_) {
            mixer_->Mix(scratch.data(), period);
            mixed += period;
        }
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
