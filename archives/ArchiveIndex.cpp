/*
 * Cuts a decoded index into fixed-size records and files their entries by letter. ParseIndex walks
 * the records, ReadFrom fills the fields through Field, and SlotOf turns the letter into a list
 * position. Parsing appends, so a second index continues the entry numbers of the first.
 */
#include "archives/ArchiveIndex.h"

#include <cstring>

namespace {
template <typename T>
void Field(const uint8_t* data, size_t size, size_t at, T& out) {
    // Without the first test, size - at would wrap and let a read past the end through.
    if (at > size || size - at < sizeof(T)) return;
    T v = 0;
    // The lowest byte comes first: 10 02 00 00 gives 0x210. Going byte by byte also allows
    // unaligned fields.
    for (size_t k = 0; k < sizeof(T); ++k) v = T(v | T(data[at + k]) << (8 * k));
    out = v;
}

int SlotOf(char letter) {
    // For letter 0 strchr would find the closing null of Letters and give slot 19, one past the
    // last list.
    const char* p = letter ? std::strchr(ArchiveCategories::Letters, letter) : nullptr;
    return p ? int(p - ArchiveCategories::Letters) : -1;
}
}  // namespace

void IndexRecord::ReadFrom(const uint8_t* data, size_t size, size_t offset) {
    Field(data, size, offset + 0, Reserved);
    Field(data, size, offset + 4, Id);
    Field(data, size, offset + 8, UnpackedSize);
    Field(data, size, offset + 12, StoredSize);
    Field(data, size, offset + 16, Offset);
    Field(data, size, offset + 20, Letter);
    Field(data, size, offset + 21, OverrideKind);
    Field(data, size, offset + 22, OverrideTarget);
    Field(data, size, offset + 26, Alternate);
}

ArchiveMap IndexRecord::ToEntry() const {
    ArchiveMap e;
    e.Letter = char(Letter);
    e.Offset = Offset;
    e.StoredSize = StoredSize;
    e.UnpackedSize = UnpackedSize;
    e.Id = Id;
    e.OverrideKind = char(OverrideKind);
    e.OverrideTarget = int32_t(OverrideTarget);
    e.Alternate = Alternate;
    return e;
}

void ArchiveCategories::ParseIndex(const uint8_t* data, size_t size) {
    // Must stay outside the loop: a record cut off by the end of the data keeps field values from
    // the one before.
    IndexRecord record;
    int32_t pictures = 0, animations = 0;
    for (size_t at = 0; at < size; at += IndexRecord::Size) {
        record.ReadFrom(data, size, at);
        char letter = char(record.Letter);
        if (letter == 'l') {
            heldLayers_ = record.ToEntry();
            continue;
        }
        int slot = SlotOf(letter);
        if (slot < 0) continue;  // 'g' and unknown letters
        lists_[size_t(slot)].push_back(record.ToEntry());
        if (letter == 'b') pictureSlots_.push_back(pictures++);
        if (letter == 'c') animationSlots_.push_back(animations++);
    }
}

const ArchiveCategory* ArchiveCategories::Find(char letter) const {
    int slot = SlotOf(letter);
    return slot < 0 ? nullptr : &lists_[size_t(slot)];
}

ArchiveCategory* ArchiveCategories::Find(char letter) {
    int slot = SlotOf(letter);
    return slot < 0 ? nullptr : &lists_[size_t(slot)];
}

int ArchiveCategories::EntryCount(char letter) const {
    const ArchiveCategory* list = Find(letter);
    return list ? int(list->size()) : 0;
}

void ArchiveCategories::Clear(char letter) {
    if (ArchiveCategory* list = Find(letter)) list->clear();
}
