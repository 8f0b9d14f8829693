// The shared read of one entry from its data file.
#include <algorithm>

#include "archives/LZW.h"

namespace {
// No entry of a game comes near this; a larger size is damage.
constexpr uint32_t kMaxEntryBytes = uint32_t(256) << 20;

// The most LZSS output n packed bytes can give: a flag byte of eight matches
// (17 bytes) gives 8 x 18 bytes.
size_t MaxDecodedBytes(uint32_t n) { return size_t(n) / 17 * 144 + 144; }
}  // namespace

ArchiveFile* LZW::DataFileFor(const ArchiveMap& entry, int kind) {
    if (kind == SceneData) return &sceneData_;
    if (kind != PictureData) return nullptr;
    if (entry.OverrideKind == 'b' && overrideOpen_ == 1) return &overrideData_;
    return entry.Alternate ? &pictureAlternate_ : &pictureData_;
}

int32_t LZW::ReadEntry(const ArchiveMap& entry, int kind, bool packed) {
    FreeWorkBuffers();
    ArchiveFile* file = DataFileFor(entry, kind);
    if (!file) return 0;  // a kind without a data file reads nothing
    if (!file->IsOpen() || entry.UnpackedSize > kMaxEntryBytes || entry.StoredSize > kMaxEntryBytes) return -1;
    // Nothing is allocated for data the file does not hold.
    if (!file->Holds(entry.Offset, entry.StoredSize)) return -1;

    unpackedSize_ = entry.UnpackedSize;
    // A raw entry stored larger than its unpacked size still fits. A packed
    // one gets no more room than its stored bytes can decode to.
    size_t room = packed ? std::min<size_t>(entry.UnpackedSize, MaxDecodedBytes(entry.StoredSize))
                         : std::max(entry.UnpackedSize, entry.StoredSize);
    output_.assign(room + 1, 0);
    uint8_t* target = output_.data();
    if (packed) {
        input_.resize(size_t(entry.StoredSize) + 1);
        target = input_.data();
    }
    if (!file->ReadAt(entry.Offset, entry.StoredSize, target)) {
        FreeWorkBuffers();
        return -1;
    }
    if (!packed) return outputSize_ = int32_t(entry.StoredSize);

    size_t got = DecodeLzss(input_.data(), entry.StoredSize, output_.data(), room);
    output_[got] = 0;
    return outputSize_ = int32_t(got);
}

void LZW::FreeWorkBuffers() {
    input_.clear();
    input_.shrink_to_fit();
    output_.clear();
    output_.shrink_to_fit();
    outputSize_ = 0;
    unpackedSize_ = 0;
}
