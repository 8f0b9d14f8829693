// The shared read of one entry from its data file.
#include <algorithm>

#include "archives/LZW.h"

namespace {
// No entry of a game comes near this; a larger size is damage.
constexpr uint32_t kMaxEntryBytes = uint32_t(256) << 20;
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

    unpackedSize_ = entry.UnpackedSize;
    // A raw entry stored larger than its unpacked size still fits.
    size_t room = packed ? entry.UnpackedSize : std::max(entry.UnpackedSize, entry.StoredSize);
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

    size_t got = DecodeLzss(input_.data(), entry.StoredSize, output_.data(), entry.UnpackedSize);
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
