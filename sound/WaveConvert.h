#pragma once
#include <cstdint>

// The header fields of a WAVE file at their fixed places; all 0 when "WAVE"
// and "fmt " are not at offsets 8 and 12.
struct WaveHeader {
    int32_t formatSize = 0;  // the format chunk's size (16 bits at 16)
    int32_t formatTag = 0;
    int32_t channels = 0;
    int32_t samplesPerSec = 0;
    int32_t bytesPerSec = 0;
    int32_t blockAlign = 0;
    int32_t bitsPerSample = 0;
};

// The format tags the conversion knows.
enum WaveFormatTag : int32_t {
    WaveTagPcm = 1,
    WaveTagMsAdpcm = 2,
    WaveTagALaw = 6,
    WaveTagMuLaw = 7,
    WaveTagImaAdpcm = 0x11,
};

struct WaveData {
    int64_t offset = 0;
    int64_t size = 0;  // clamped to the bytes there are
};

namespace Wave {
WaveHeader ReadWaveHeader(const uint8_t* data, int64_t size);
// The "data" chunk, searched four bytes at a time from the format chunk's end.
bool FindWaveData(const uint8_t* data, int64_t size, const WaveHeader& header, WaveData& out);
// Whether the header describes something the conversion accepts.
bool Validate(const WaveHeader& header, int64_t size);
}  // namespace Wave
