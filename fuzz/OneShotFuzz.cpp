// WAVE and scrambled Ogg one-shots as the archive loaders hand them to the
// sound manager: loaded, played for a moment on the headless device and
// stopped. With OGG_REPAIR the input is a plain Ogg stream whose page
// checksums are set and which is scrambled with the build's key first, so
// that mutations reach the Vorbis decoder behind the checksums.
#include <cstring>
#include <memory>

#include "fuzz/FuzzSupport.h"
#include "platform/headless/HeadlessBackend.h"
#include "sound/Sound.h"
#include "sound/SoundKey.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > (size_t(8) << 20)) return 0;
    fuzz::Bytes bytes(data, data + size);
#ifdef OGG_REPAIR
    fuzz::RepairOggPages(bytes);
    SoundKey::Scramble(bytes.data(), int64_t(bytes.size()), 0, SoundKey::Text(), SoundKey::Length);
#endif
    platform::HeadlessBackend backend;
    platform::Install(&backend);
    {
        Sound sound;
        sound.CreateDevice(0);
        sound.ReadBuffer.Allocate(int32_t(bytes.size()));
        if (!bytes.empty()) std::memcpy(sound.ReadBuffer.data(), bytes.data(), bytes.size());
        sound.ReadBuffer.set_size(0);
        if (sound.LoadOneShot(Voice)) {
            sound.PlayVoice();
            backend.Advance(50);
            sound.Update();
            sound.StopVoice();
        }
    }
    platform::Install(nullptr);
    return 0;
}
