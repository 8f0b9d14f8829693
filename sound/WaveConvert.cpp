// WAVE data to PCM: 8 and 16-bit PCM as it is; MS-ADPCM, IMA ADPCM, A-law
// and µ-law decoded to 16-bit PCM by libsndfile, reading from memory.
#include "sound/WaveConvert.h"

#include <sndfile.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "sound/Sound.h"

namespace {

// Built byte by byte, so neither the host's byte order nor the alignment of p matters.
uint32_t Le16(const uint8_t* p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8; }
uint32_t Le32(const uint8_t* p) { return Le16(p) | Le16(p + 2) << 16; }
void PutLe32(std::vector<uint8_t>& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(uint8_t(v >> (8 * i)));
}
void PutTag(std::vector<uint8_t>& out, const char* tag) { out.insert(out.end(), tag, tag + 4); }

// A read-only file in memory for libsndfile's virtual I/O.
struct MemoryFile {
    // Borrowed from the vector in ConvertWave, which has to outlive the libsndfile handle.
    const uint8_t* data;
    sf_count_t size;
    sf_count_t position;
};
sf_count_t FileLength(void* user) { return static_cast<MemoryFile*>(user)->size; }
sf_count_t FileSeek(sf_count_t offset, int whence, void* user) {
    auto* f = static_cast<MemoryFile*>(user);
    sf_count_t p = whence == SEEK_SET ? offset : whence == SEEK_CUR ? f->position + offset : f->size + offset;
    // The end itself is a valid position. A refused seek leaves the position as it was, so it
    // stays within 0 to size.
    if (p < 0 || p > f->size) return -1;
    return f->position = p;
}
sf_count_t FileRead(void* out, sf_count_t count, void* user) {
    auto* f = static_cast<MemoryFile*>(user);
    // A read across the end is cut short, and one at the end returns 0.
    sf_count_t n = std::clamp<sf_count_t>(f->size - f->position, 0, count);
    std::memcpy(out, f->data + f->position, size_t(n));
    f->position += n;
    return n;
}
sf_count_t FileWrite(const void*, sf_count_t, void*) { return 0; }
sf_count_t FileTell(void* user) { return static_cast<MemoryFile*>(user)->position; }

// The stored format chunk and the found data, as one plain WAVE file.
std::vector<uint8_t> RebuildWave(const uint8_t* data, const WaveHeader& header, const WaveData& found) {
    std::vector<uint8_t> file;
    // RIFF chunks start at even offsets: a format chunk of 19 bytes gets one pad byte, which its
    // own size field does not count.
    uint32_t fmtBytes = uint32_t(header.formatSize), pad = fmtBytes & 1;
    PutTag(file, "RIFF");
    // Counts everything after this field: "WAVE", then both chunks with their 8-byte heads. A
    // 50-byte format and 1000 data bytes give 4 + 8 + 50 + 0 + 8 + 1000 = 1070.
    PutLe32(file, uint32_t(4 + 8 + fmtBytes + pad + 8 + found.size));
    PutTag(file, "WAVE");
    PutTag(file, "fmt ");
    PutLe32(file, fmtBytes);
    file.insert(file.end(), data + 20, data + 20 + fmtBytes);
    if (pad) file.push_back(0);
    PutTag(file, "data");
    PutLe32(file, uint32_t(found.size));
    file.insert(file.end(), data + found.offset, data + found.offset + found.size);
    return file;
}

}  // namespace

namespace Wave {

WaveHeader ReadWaveHeader(const uint8_t* data, int64_t size) {
    WaveHeader h;
    // The last field read ends at byte 36. Shorter data gives the all-zero header, which Validate
    // refuses for its formatSize.
    if (!data || size < 36 || std::memcmp(data + 8, "WAVE", 4) != 0 || std::memcmp(data + 12, "fmt ", 4) != 0)
        return h;
    h.formatSize = int32_t(Le16(data + 16));
    h.formatTag = int32_t(Le16(data + 20));
    h.channels = int32_t(Le16(data + 22));
    // Dropping the top bit keeps the value non-negative as an int32_t.
    h.samplesPerSec = int32_t(Le32(data + 24) & 0x7FFFFFFF);
    h.bytesPerSec = int32_t(Le32(data + 28) & 0x7FFFFFFF);
    h.blockAlign = int32_t(Le16(data + 32));
    h.bitsPerSample = int32_t(Le16(data + 34));
    return h;
}

bool Validate(const WaveHeader& h, int64_t size) {
    // Holds the whole format chunk inside the data, which RebuildWave relies on when it copies
    // from offset 20.
    if (h.formatSize < 16 || 20 + int64_t(h.formatSize) > size) return false;
    if (h.channels < 1 || h.channels > 2 || h.samplesPerSec < 1000 || h.samplesPerSec > 384000) return false;
    if (h.blockAlign < 1) return false;
    switch (h.formatTag) {
    case WaveTagPcm:
        // 16-bit stereo needs a blockAlign of 2 * 16 / 8 = 4.
        return (h.bitsPerSample == 8 || h.bitsPerSample == 16) && h.blockAlign == h.channels * h.bitsPerSample / 8;
    case WaveTagALaw:
    case WaveTagMuLaw:
        return h.bitsPerSample == 8 && h.blockAlign == h.channels;
    case WaveTagMsAdpcm:
    case WaveTagImaAdpcm:
        return h.bitsPerSample == 4 && h.blockAlign >= 4 * h.channels;
    default:
        return false;
    }
}

bool FindWaveData(const uint8_t* data, int64_t size, const WaveHeader& header, WaveData& out) {
    // The bound keeps the tag and the size after it readable. With a formatSize of 16 the first
    // look is at offset 36.
    for (int64_t at = 20 + int64_t(header.formatSize); at + 8 <= size; at += 4) {
        if (std::memcmp(data + at, "data", 4) != 0) continue;
        out.offset = at + 8;
        // A size of 5000 declared in a 1044-byte file whose samples start at 44 becomes 1000.
        out.size = std::min<int64_t>(Le32(data + at + 4), size - out.offset);
        return true;
    }
    return false;
}

}  // namespace Wave

// Converts the ReadBuffer's WAVE data into the PcmBuffer.
bool Sound::ConvertWave(platform::PcmFormat& format) {
    const uint8_t* data = ReadBuffer.data();
    // With no data the size is 0, so validation fails before anything is read.
    const int64_t size = data ? ReadBuffer.capacity() : 0;
    WaveHeader header = Wave::ReadWaveHeader(data, size);
    WaveData found;
    if (!Wave::Validate(header, size) || !Wave::FindWaveData(data, size, header, found)) return false;

    if (header.formatTag == WaveTagPcm) {
        format = {header.channels, header.samplesPerSec, header.bitsPerSample};
        // Drops an incomplete last frame: 1003 bytes at a blockAlign of 4 become 1000. The cap may
        // cut inside a frame, so the next line rounds again.
        int64_t bytes = std::min(found.size - found.size % header.blockAlign, MaxOneShotBytes);
        bytes -= bytes % header.blockAlign;
        PcmBuffer.assign(data + found.offset, data + found.offset + bytes);
        return true;
    }

    // libsndfile gets a file of just the two chunks, with sizes that match the bytes present.
    std::vector<uint8_t> file = RebuildWave(data, header, found);
    MemoryFile memory{file.data(), sf_count_t(file.size()), 0};
    SF_VIRTUAL_IO io{FileLength, FileSeek, FileRead, FileWrite, FileTell};
    SF_INFO info{};
    SNDFILE* sf = sf_open_virtual(&io, SFM_READ, &info, &memory);
    if (!sf) return false;
    // PcmBuffer is sized from the header's channels while libsndfile writes by its own count, so
    // the two must agree before decoding.
    bool ok = info.channels == header.channels && info.samplerate == header.samplesPerSec && info.frames >= 0;
    if (ok) {
        format = {header.channels, header.samplesPerSec, 16};
        sf_count_t frames = std::min<sf_count_t>(info.frames, MaxOneShotBytes / format.BlockAlign());
        PcmBuffer.assign(size_t(frames) * size_t(format.BlockAlign()), 0);
        sf_count_t got = sf_readf_short(sf, reinterpret_cast<short*>(PcmBuffer.data()), frames);
        // Fewer frames than announced may arrive; the zero-filled rest is cut off, and a negative
        // count leaves the buffer empty.
        PcmBuffer.resize(size_t(std::max<sf_count_t>(got, 0)) * size_t(format.BlockAlign()));
    }
    // Reached on a mismatch too, while the memory behind the handle still exists.
    sf_close(sf);
    return ok;
}
