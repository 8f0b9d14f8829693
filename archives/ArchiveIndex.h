#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

// One decoded index entry.
struct ArchiveMap {
    char Letter = 0;
    uint32_t Offset = 0;
    uint32_t StoredSize = 0;
    uint32_t UnpackedSize = 0;
    uint32_t Id = 0;
    char OverrideKind = 0;       // 'b', 'j' or 'u' in an override entry
    int32_t OverrideTarget = -1;
    uint8_t Alternate = 0;       // non-zero: the picture lies in "dPia.dat"
};

// The entries of one category letter, in index order; an entry's number is
// its position here.
using ArchiveCategory = std::vector<ArchiveMap>;

// The 27-byte record of a decoded index, little-endian and unaligned.
struct IndexRecord {
    static constexpr size_t Size = 27;
    uint32_t Reserved = 0;
    uint32_t Id = 0;
    uint32_t UnpackedSize = 0;
    uint32_t StoredSize = 0;
    uint32_t Offset = 0;
    uint8_t Letter = 0;
    uint8_t OverrideKind = 0;
    uint32_t OverrideTarget = 0;
    uint8_t Alternate = 0;

    // Reads the record at offset; a field that does not lie wholly inside
    // the data keeps its value (that of the record before).
    void ReadFrom(const uint8_t* data, size_t size, size_t offset);
    ArchiveMap ToEntry() const;
};

// The category lists of all indexes: the letters a, b, c, d, f, h, j, k, e,
// i, m, n, o, p, 0, t, u, v, q, and the one held 'l' entry.
class ArchiveCategories {
public:
    static constexpr const char Letters[] = "abcdfhjkeimnop0tuvq";
    static constexpr size_t Count = sizeof Letters - 1;

    // Files every record of a decoded index. Letter 'g' and unknown letters
    // are dropped; an 'l' record replaces the held entry.
    void ParseIndex(const uint8_t* data, size_t size);

    // The list of a letter; nullptr for a letter without one.
    const ArchiveCategory* Find(char letter) const;
    ArchiveCategory* Find(char letter);
    int EntryCount(char letter) const;
    void Clear(char letter);

    const ArchiveMap& HeldLayerEntry() const { return heldLayers_; }
    bool HasLayerEntry() const { return heldLayers_.Letter == 'l'; }

    // The cache slots that letter 'b' and 'c' records open, numbered by
    // their record's place among its letter within the index parsed.
    const std::vector<int32_t>& PictureSlots() const { return pictureSlots_; }
    const std::vector<int32_t>& AnimationSlots() const { return animationSlots_; }

private:
    std::array<ArchiveCategory, Count> lists_;
    ArchiveMap heldLayers_;
    std::vector<int32_t> pictureSlots_;
    std::vector<int32_t> animationSlots_;
};
