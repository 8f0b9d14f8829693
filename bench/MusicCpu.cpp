// The cost of streamed music tracks playing at once through the real
// streaming path: one sound manager per track (each with its channel, ring
// and worker) on the SDL output (its dummy driver unless SDL_AUDIODRIVER
// says otherwise), the fader's timer every 100 ms as the engine runs it, and
// the process's CPU time and wake-ups over a span, per thread and in all.
//   velamor_music_cpu [seconds] [tracks] [chords|sine]
// "sine" tracks are the tests' 440 Hz tone, which decodes about half as fast
// again as the chords.
#include <dirent.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <ctime>
#include <vector>

#include "platform/qt/SdlAudio.h"
#include "sound/Sound.h"
#include "sound/SoundChannel.h"
#include "sound/SoundKey.h"
#include "tests/sound/SoundData.h"
#include "tools/SoundWriter.h"

namespace {
constexpr int kRate = 44100;
constexpr int kTrackSeconds = 20;

// Something like music for the encoder: a chord of three notes with a few
// partials each, changing every half second, and a little noise.
std::vector<uint8_t> MusicTrack(int seed, bool sine) {
    std::string error;
    if (sine) return SoundWriter::StreamEntry(testdata::SineOgg(2, kRate, kRate * kTrackSeconds, 0.5), 0, 0, 0, true, error);
    std::mt19937 rng{uint32_t(seed)};
    const int frames = kRate * kTrackSeconds;
    std::vector<float> left(static_cast<size_t>(frames)), right(static_cast<size_t>(frames));
    std::uniform_real_distribution<float> noise(-0.02f, 0.02f);
    double notes[3] = {};
    for (int f = 0; f < frames; ++f) {
        if (f % (kRate / 2) == 0)
            for (double& n : notes) n = 110.0 * std::pow(2.0, double(rng() % 36) / 12.0);
        double v = 0;
        for (double n : notes)
            for (int partial = 1; partial <= 4; ++partial)
                v += std::sin(2 * M_PI * n * partial * f / kRate) / (partial * 8.0);
        left[size_t(f)] = float(v) + noise(rng);
        right[size_t(f)] = float(v * 0.8) + noise(rng);
    }
    return SoundWriter::StreamEntry(
        testdata::Ogg(2, kRate, frames, [&](int f, int c) { return c == 0 ? left[size_t(f)] : right[size_t(f)]; }), 0,
        0, 0, true, error);
}

// The CPU time of decoding the whole track as a one-shot, in ms per second
// of sound: the floor under what a streaming worker costs.
double DecodeMsPerSecond(const std::vector<uint8_t>& entry) {
    std::vector<uint8_t> ogg(entry.begin() + Sound::StreamHeaderBytes, entry.end());
    SoundKey::Unscramble(ogg.data(), int64_t(ogg.size()), 0, SoundKey::Text(), SoundKey::Length);
    Sound decoder;
    testdata::Fill(decoder.ReadBuffer, ogg);
    timespec a{}, b{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &a);
    platform::PcmFormat format;
    decoder.DecodeOgg(format);
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &b);
    return (double(b.tv_sec - a.tv_sec) * 1e3 + double(b.tv_nsec - a.tv_nsec) / 1e6) / kTrackSeconds;
}

struct ThreadTime {
    std::string name;
    int64_t ns = 0;
    int64_t switches = 0;
};

// Every thread's CPU time (schedstat, in ns) and context switches.
std::map<int, ThreadTime> Threads() {
    std::map<int, ThreadTime> out;
    DIR* dir = opendir("/proc/self/task");
    if (!dir) return out;
    while (dirent* e = readdir(dir)) {
        if (e->d_name[0] == '.') continue;
        const std::string task = std::string("/proc/self/task/") + e->d_name;
        ThreadTime t;
        std::ifstream(task + "/comm") >> t.name;
        std::ifstream(task + "/schedstat") >> t.ns;
        std::ifstream status(task + "/status");
        for (std::string line; std::getline(status, line);)
            if (line.find("ctxt_switches:") != std::string::npos) t.switches += std::atoll(line.c_str() + line.find(':') + 1);
        out[std::atoi(e->d_name)] = t;
    }
    closedir(dir);
    return out;
}
}  // namespace

int main(int argc, char** argv) {
    const int seconds = argc > 1 ? std::atoi(argv[1]) : 10;
    const int count = argc > 2 ? std::atoi(argv[2]) : 4;
    const bool sine = argc > 3 && std::string(argv[3]) == "sine";
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    std::vector<std::vector<uint8_t>> tracks;
    for (int t = 0; t < count; ++t) tracks.push_back(MusicTrack(t + 1, sine));

    platform::SdlAudio output;
    std::vector<std::unique_ptr<Sound>> players;
    for (int t = 0; t < count; ++t) {
        auto sound = std::make_unique<Sound>();
        sound->SoundDevice = &output;
        sound->FadeTick = 100;
        sound->CreateChannels(1);
        const std::vector<uint8_t>& entry = tracks[size_t(t)];
        sound->BgmPlay([&entry](int32_t, ByteBuffer& into) {
            testdata::Fill(into, entry);
            return 1;
        }, 0, -1, false);
        players.push_back(std::move(sound));
    }

    // Timer 1 as the engine's loop runs it; the first two seconds settle.
    // (<chrono> cannot be compiled to Shift-JIS: the monotonic clock itself.)
    timespec next{};
    clock_gettime(CLOCK_MONOTONIC, &next);
    std::map<int, ThreadTime> before;
    for (int tick = 0; tick < (seconds + 2) * 10; ++tick) {
        if (tick == 20) before = Threads();
        next.tv_nsec += 100'000'000;
        if (next.tv_nsec >= 1'000'000'000) {
            next.tv_nsec -= 1'000'000'000;
            ++next.tv_sec;
        }
        clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &next, nullptr);
        for (auto& sound : players) sound->UpdateFades();
    }
    const std::map<int, ThreadTime> after = Threads();

    int playing = 0;
    for (auto& sound : players) {
        std::lock_guard<std::mutex> lock(sound->Channels[0]->Lock);
        playing += sound->Channels[0]->Active;
    }
    int64_t ns = 0, switches = 0;
    std::printf("%d %s tracks (%d playing), %d s, %s output\n", count, sine ? "sine" : "chord", playing, seconds,
                output.HasDevice() ? "SDL" : "null");
    for (const auto& [tid, t] : after) {
        auto b = before.find(tid);
        const int64_t dns = t.ns - (b == before.end() ? 0 : b->second.ns);
        const int64_t dsw = t.switches - (b == before.end() ? 0 : b->second.switches);
        ns += dns;
        switches += dsw;
        if (dns > 0)
            std::printf("  %-16s %6.3f %% of a core, %5.0f wake-ups/s\n", t.name.c_str(), 100.0 * double(dns) / 1e9 / seconds,
                        double(dsw) / seconds);
    }
    std::printf("music: %.3f %% of a core, %.0f wake-ups/s\n", 100.0 * double(ns) / 1e9 / seconds,
                double(switches) / seconds);
    for (auto& sound : players) sound->ShutdownAll();
    double decode = 0;
    for (const auto& entry : tracks) decode += DecodeMsPerSecond(entry);
    std::printf("decoding alone: %.2f ms per second of all tracks (%.3f %% of a core)\n", decode, decode / 10);
    return playing == count ? 0 : 1;
}
