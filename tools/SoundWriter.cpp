/*
 * Builds sound archive entries in memory: one-shots from a whole source file, streamed music from
 * Ogg data behind three loop numbers, and zero-terminated names. The two sound builders check the
 * source before anything else and return an empty vector with error filled in when they refuse it.
 * On success error keeps its old contents, so a caller tells failure by the empty result.
 */
#include "tools/SoundWriter.h"

#include <cstring>

#include "sound/SoundKey.h"
#include "sound/WaveConvert.h"

namespace SoundWriter {

namespace {
// The size test comes first, so a short or empty buffer fails before memcmp reads four bytes.
bool IsOgg(const std::vector<uint8_t>& data, size_t at) {
    return data.size() >= at + 4 && std::memcmp(data.data() + at, "OggS", 4) == 0;
}
void PutLe32(std::vector<uint8_t>& out, int32_t v) {
    // Low byte first; -1 comes out as four 0xFF bytes.
    for (int i = 0; i < 4; ++i) out.push_back(uint8_t(uint32_t(v) >> (8 * i)));
}
}  // namespace

std::vector<uint8_t> OneShotEntry(const std::vector<uint8_t>& source, std::string& error) {
    if (IsOgg(source, 0)) {
        std::vector<uint8_t> entry = source;
        SoundKey::Scramble(entry.data(), int64_t(entry.size()), 0, SoundKey::Text(), SoundKey::Length);
        return entry;
    }
    WaveHeader header = Wave::ReadWaveHeader(source.data(), int64_t(source.size()));
    WaveData found;
    if (!Wave::Validate(header, int64_t(source.size())) ||
        !Wave::FindWaveData(source.data(), int64_t(source.size()), header, found)) {
        error = "not an Ogg Vorbis file nor a WAVE file in PCM, MS-ADPCM, IMA ADPCM, A-law or mu-law";
        return {};
    }
    return source;
}

std::vector<uint8_t> StreamEntry(const std::vector<uint8_t>& ogg, int32_t loopStart, int32_t loopEnd,
                                 int32_t bufferFrames, bool scramble, std::string& error) {
    if (!IsOgg(ogg, 0)) {
        error = "streamed music must be Ogg Vorbis";
        return {};
    }
    std::vector<uint8_t> entry;
    PutLe32(entry, loopStart);
    PutLe32(entry, loopEnd);
    PutLe32(entry, bufferFrames);
    entry.insert(entry.end(), ogg.begin(), ogg.end());
    // 12 is the length of the three numbers just written, ahead of the Ogg data.
    if (scramble) SoundKey::Scramble(entry.data(), int64_t(entry.size()), 12, SoundKey::Text(), SoundKey::Length);
    return entry;
}

std::vector<uint8_t> NameEntry(const std::string& name) {
    std::vector<uint8_t> entry(name.begin(), name.end());
    entry.push_back(0);
    return entry;
}

}  // namespace SoundWriter
