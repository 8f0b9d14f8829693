#include <vorbis/vorbisfile.h>

#include <algorithm>

#include "sound/OggPcm.h"
#include "sound/Sound.h"

namespace {
int SeekCallback(void* stream, ogg_int64_t offset, int origin) { return OggMemorySeek(stream, offset, origin); }
const ov_callbacks kMemoryCallbacks = {OggMemoryRead, SeekCallback, OggMemoryClose, OggMemoryTell};
}  // namespace

// Decodes the ReadBuffer's Ogg Vorbis into the PcmBuffer as 16-bit PCM.
// The size comes from the stream's sample count, capped and in whole frames;
// what the decoder does not deliver stays zero.
bool Sound::DecodeOgg(platform::PcmFormat& format) {
    OggVorbis_File vf;
    if (ov_open_callbacks(&ReadBuffer, &vf, nullptr, 0, kMemoryCallbacks) < 0) return false;
    vorbis_info* info = ov_info(&vf, -1);
    ogg_int64_t frames = ov_pcm_total(&vf, -1);
    if (!info || info->channels < 1 || info->channels > 2 || frames < 0) {
        ov_clear(&vf);
        return false;
    }
    format = {info->channels, int32_t(info->rate), 16};
    const int64_t block = format.BlockAlign();
    // A damaged granule position can claim any sample count: cap the frames
    // before they become bytes.
    const int64_t bytes = std::min<int64_t>(frames, MaxOneShotBytes / block) * block;
    PcmBuffer.assign(size_t(bytes - bytes % block), 0);

    size_t filled = 0;
    int section = 0;
    while (PcmBuffer.size() - filled >= 2) {
        long got = ReadPcm16(&vf, PcmBuffer.data() + filled, int(std::min<size_t>(PcmBuffer.size() - filled, 1 << 30)),
                             &section);
        if (got == 0) break;
        if (got < 0) {
            ov_clear(&vf);
            return false;
        }
        filled += size_t(got);
    }
    ov_clear(&vf);
    return format.Valid();
}
