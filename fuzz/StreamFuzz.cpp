// Streamed-music entries (the 12-byte header with the loop points and the
// buffer size, then the scrambled Ogg data) played through a channel of the
// headless device: opened, refilled for a few turns of the fader, stopped.
// With OGG_REPAIR the data after the header is plain Ogg whose checksums are
// set and which is scrambled first, so that mutations reach the decoder.
#include <cstring>
#include <memory>

#include "fuzz/FuzzSupport.h"
#include "platform/headless/HeadlessBackend.h"
#include "sound/Sound.h"
#include "sound/SoundKey.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > (size_t(8) << 20)) return 0;
    fuzz::Bytes entry(data, data + size);
#ifdef OGG_REPAIR
    if (entry.size() > size_t(Sound::StreamHeaderBytes)) {
        fuzz::Bytes ogg(entry.begin() + Sound::StreamHeaderBytes, entry.end());
        fuzz::RepairOggPages(ogg);
        SoundKey::Scramble(ogg.data(), int64_t(ogg.size()), 0, SoundKey::Text(), SoundKey::Length);
        std::copy(ogg.begin(), ogg.end(), entry.begin() + Sound::StreamHeaderBytes);
    }
#endif
    platform::HeadlessBackend backend;
    platform::Install(&backend);
    {
        Sound sound;
        sound.CreateDevice(0);
        sound.FadeTick = 100;
        sound.WaitForRefills = true;
        sound.CreateChannels(2);
        sound.BgmVolume = 100;
        auto load = [&](int32_t, ByteBuffer& into) {
            into.Free();
            into.Allocate(int32_t(entry.size()));
            if (!entry.empty()) std::memcpy(into.data(), entry.data(), entry.size());
            into.set_size(0);
            return 1;
        };
        sound.BgmPlay(load, 0, 0, false);
        for (int i = 0; i < 6; ++i) {
            backend.Advance(500);
            sound.UpdateFades();
            sound.Update();
        }
        sound.BgmStop(0, false);
        sound.ShutdownAll();
    }
    platform::Install(nullptr);
    return 0;
}
