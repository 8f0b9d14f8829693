/*
 * Keeps rendered character cells in a list ordered by use, with a hash of list iterators for
 * lookup. On a miss from Find, the caller inserts a zeroed cell, fills its pixels and, on the
 * plain path, runs IndexInk. Colour maps are expanded into per-count tables, so blending becomes
 * look-ups.
 */
#include "textwindow/Glyphs.h"

#include <algorithm>

int GlyphClass(uint32_t code) {
    // 0x8140 itself gives 2, as do 0x829B to 0x829E between the ranges.
    if ((code > 0x8140 && code <= 0x829A) || (code >= 0x8340 && code <= 0x878F)) return 1;
    if (code >= 0x829F && code <= 0x82F1) return 0;
    return 2;
}

GlyphEntry* GlyphCache::Find(uint32_t code) {
    auto hit = index_.find(code);
    if (hit == index_.end()) return nullptr;
    // Splicing keeps the node's iterator valid, so index_ needs no update.
    entries_.splice(entries_.begin(), entries_, hit->second);
    return &entries_.front();
}

GlyphEntry& GlyphCache::Insert(uint32_t code, size_t byteCount) {
    if (entries_.size() >= kCapacity) {
        // An older twin of a code leaves the index to the newer entry.
        auto last = std::prev(entries_.end());
        auto indexed = index_.find(last->code);
        if (indexed != index_.end() && indexed->second == last) index_.erase(indexed);
        entries_.pop_back();
    }
    entries_.push_front(GlyphEntry{std::vector<uint8_t>(byteCount, 0), code, {}, {}});
    index_[code] = entries_.begin();
    return entries_.front();
}

void IndexInk(GlyphEntry& entry, int32_t width, int32_t rows) {
    entry.inkSpans.assign(size_t(rows), {0, 0});
    entry.inkBytes.assign(size_t(rows) * size_t(width) * 3, 0);
    for (int32_t row = 0; row < rows; ++row) {
        const size_t at = size_t(row) * size_t(width);
        auto& span = entry.inkSpans[size_t(row)];
        for (int32_t col = 0; col < width; ++col) {
            if (entry.pixels[at + size_t(col)] != 1) continue;
            // Equal ends mean no ink yet; ink at columns 2 and 5 gives {2, 6}.
            if (span[0] == span[1]) span[0] = col;
            span[1] = col + 1;
            std::fill_n(entry.inkBytes.begin() + ptrdiff_t((at + size_t(col)) * 3), 3, uint8_t(0xFF));
        }
    }
}

ColourTable MakeColourTable(uint8_t c) {
    ColourTable t{};
    // The division truncates: with c = 255, 0 becomes 31 but 248 stays 248.
    for (int i = 0; i < 256; ++i) t[size_t(i)] = uint8_t((7 * i + c) / 8);
    return t;
}

const ColourTable& Ramp() {
    static const ColourTable ramp = [] {
        ColourTable t{};
        // The top value is 31 + 255 - 31 = 255, which still fits a byte.
        for (int k = 0; k < 256; ++k) t[size_t(k)] = uint8_t(31 + k - k / 8);
        return t;
    }();
    return ramp;
}

const ComposedTable* ComposedChannels::For(const ColourTable* tables) {
    // Contents are compared, not addresses, so tables changed in place are noticed; built_ forces
    // the first build while source_ is still zeros.
    if (built_ && std::equal(source_.begin(), source_.end(), tables)) return composed_.data();
    for (size_t i = 0; i < 3; ++i) {
        source_[i] = tables[i];
        Compose(composed_[i], [&t = source_[i]](uint8_t v) { return t[v]; });
    }
    built_ = true;
    return composed_.data();
}
