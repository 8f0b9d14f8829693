// Sound data of the sound archive: whole files, stored raw.
#include <algorithm>
#include <cstring>
#include <vector>

#include "archives/LZW.h"

int LZW::CopySoundEntry(std::FILE* file, int64_t offset, uint32_t stored, uint32_t unpacked, ByteBuffer& buffer) {
    if (!file || stored == 0 || unpacked == 0 || offset < 0 || unpacked > 0x7FFFFFFFu) return 0;
    std::vector<uint8_t> scratch(stored);
    if (fseeko(file, off_t(offset), SEEK_SET) != 0 || std::fread(scratch.data(), 1, stored, file) != stored)
        return 0;
    buffer.Free();
    buffer.Allocate(int32_t(unpacked));
    // Stored bytes beyond the unpacked size are dropped; fewer are zero-padded.
    uint32_t kept = std::min(stored, unpacked);
    std::memcpy(buffer.data(), scratch.data(), kept);
    std::memset(buffer.data() + kept, 0, unpacked - kept);
    buffer.set_size(0);
    return 1;
}

// The sound index comes with the archive reader: until it is there no
// category holds an entry, so every number is out of range.
int LZW::LoadVoice(int, ByteBuffer&) { return 0; }
int LZW::LoadSoundEffect(int, ByteBuffer&) { return 0; }
int LZW::LoadStreamMusic(int, ByteBuffer&) { return 0; }
