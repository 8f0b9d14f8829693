// Sound data of the sound archive: whole files, stored raw, and the two
// lists of file names that the media graph plays from the program's folder.
#include <algorithm>
#include <cstring>
#include <vector>

#include "archives/LZW.h"

int LZW::CopySoundEntry(ArchiveFile& file, uint64_t offset, uint32_t stored, uint32_t unpacked,
                        ByteBuffer& buffer) {
    if (!file.IsOpen() || stored == 0 || unpacked == 0 || unpacked > 0x7FFFFFFFu) return 0;
    // Sounds are stored raw: an unpacked size beyond the stored data is
    // damage (padding it would hand the decoder up to 2 GiB of zeros), and
    // no size is allocated before the file is known to hold the data.
    if (unpacked > stored || !file.Holds(offset, stored)) return 0;
    // Read into scratch first: a short read leaves the caller's buffer alone.
    std::vector<uint8_t> scratch(stored);
    if (!file.ReadAt(offset, stored, scratch.data())) return 0;
    buffer.Free();
    buffer.Allocate(int32_t(unpacked));
    // Stored bytes beyond the unpacked size are dropped.
    std::memcpy(buffer.data(), scratch.data(), unpacked);
    buffer.set_size(0);
    return 1;
}

// Entry n of the letter, or for voices and streamed music the first override
// entry that replaces it.
int LZW::LoadSoundEntry(char letter, int n, ByteBuffer& buffer) {
    const ArchiveMap* entry = Entry(letter, n);
    if (!entry) return 0;
    ArchiveFile* file = &soundData_;
    if (letter != 'k' && OverridesOpen()) {
        if (const ArchiveCategory* overrides = categories_.Find('0')) {
            for (const ArchiveMap& o : *overrides) {
                if (o.OverrideKind == letter && o.OverrideTarget == n) {
                    entry = &o;
                    file = &overrideData_;
                    break;
                }
            }
        }
    }
    return CopySoundEntry(*file, entry->Offset, entry->StoredSize, entry->UnpackedSize, buffer);
}

int LZW::LoadVoice(int n, ByteBuffer& buffer) { return LoadSoundEntry('j', n, buffer); }
int LZW::LoadSoundEffect(int n, ByteBuffer& buffer) { return LoadSoundEntry('k', n, buffer); }
int LZW::LoadStreamMusic(int n, ByteBuffer& buffer) { return LoadSoundEntry('u', n, buffer); }

// Each name entry is a text ended by a 0 byte; one without it still gives
// its whole text.
int LZW::LoadFileNames(char letter, std::vector<std::string>& list) {
    const ArchiveCategory* entries = categories_.Find(letter);
    if (!entries) return 0;
    for (const ArchiveMap& e : *entries) {
        // The text ends at the first 0 byte: zeros past the stored bytes need no room.
        uint32_t n = std::min(e.StoredSize, e.UnpackedSize);
        if (!soundData_.Holds(e.Offset, n)) continue;
        std::vector<uint8_t> bytes(size_t(n) + 1, 0);
        if (n > 0 && !soundData_.ReadAt(e.Offset, n, bytes.data())) continue;
        list.emplace_back(reinterpret_cast<const char*>(bytes.data()));
    }
    return list.empty() ? 0 : 1;
}

int LZW::LoadMusicFileNames() { return LoadFileNames('h', MusicFileNames); }
int LZW::LoadMovieFileNames() { return LoadFileNames('i', MovieFileNames); }
