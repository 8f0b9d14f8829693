/*
 * Ties entry lookup and unpacking to the manager's category lists and its one shared ring.
 */
#include "archives/LZW.h"

LZW::LZW() = default;

LZW::~LZW() { FreeWorkBuffers(); }

size_t LZW::DecodeLzss(const uint8_t* in, size_t n, uint8_t* out, size_t capacity) {
    return ::DecodeLzss(ring_, in, n, out, capacity);
}

const ArchiveMap* LZW::Entry(char letter, int32_t n) const {
    const ArchiveCategory* list = categories_.Find(letter);
    if (!list || n < 0 || size_t(n) >= list->size()) return nullptr;
    // Points into the list itself, so parsing another index can invalidate it.
    return &(*list)[size_t(n)];
}
