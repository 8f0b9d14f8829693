#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <list>
#include <unordered_map>
#include <vector>

// Glyph classes, cached glyph cells and the colour tables of the message
// window's character drawing.

// The font class of a character code (first byte x 256 + second byte):
// 0 hiragana, 1 symbols, katakana and the NEC row, 2 everything else.
int GlyphClass(uint32_t code);

// One cached cell of a character layer: a byte per cell pixel, rows from the
// bottom up: 1/0 ink on the plain path, coverage 0..16 on the smoothed path.
struct GlyphEntry {
    std::vector<uint8_t> pixels;
    uint32_t code = 0;
    // Plain cells: per row, the [first, last + 1) columns of its ink, and a
    // byte mask over the cell's channel bytes (0xFF on ink), so a draw blends
    // a row 16 bytes at a time instead of testing every pixel.
    std::vector<std::array<int32_t, 2>> inkSpans;
    std::vector<uint8_t> inkBytes;
};

// Fills the entry's spans and byte masks from its pixels (rows of width
// bytes, 1 is ink).
void IndexInk(GlyphEntry& entry, int32_t width, int32_t rows);

// Cached cells keyed by character code, the most recently used first; a
// code is found through a hash of the list's nodes.
class GlyphCache {
public:
    static constexpr size_t kCapacity = 500;

    // Moves a hit to the front.
    GlyphEntry* Find(uint32_t code);
    // Drops the least recently used entry when full, then adds a new one of
    // byteCount zero bytes at the front.
    GlyphEntry& Insert(uint32_t code, size_t byteCount);
    void Clear() {
        entries_.clear();
        index_.clear();
    }
    size_t Size() const { return entries_.size(); }
    const GlyphEntry& Front() const { return entries_.front(); }
    const GlyphEntry& Back() const { return entries_.back(); }

private:
    std::list<GlyphEntry> entries_;
    // Each code's front-most entry, so a lookup does not walk the list.
    std::unordered_map<uint32_t, std::list<GlyphEntry>::iterator> index_;
};

// The six caches of CTextWin, in order.
enum GlyphLayer {
    PlainOutline,
    PlainShadow,
    PlainCharacter,
    SmoothOutline,
    SmoothShadow,
    SmoothCharacter,
    GlyphLayerCount
};

using ColourTable = std::array<uint8_t, 256>;
// T[i] = (7 i + c) / 8: one eighth of the way from i towards c.
ColourTable MakeColourTable(uint8_t c);
// L[k] = 31 + k - k / 8, the smoothed gradient's ramp.
const ColourTable& Ramp();

// A byte map applied 0..16 times over (Times[k][v]): a coverage count k
// blends a smoothed pixel in one look-up instead of k.
struct ComposedTable {
    std::array<ColourTable, 17> Times;
};
template <class Step>
void Compose(ComposedTable& c, Step step) {
    for (int v = 0; v < 256; ++v) c.Times[0][size_t(v)] = uint8_t(v);
    for (size_t k = 1; k < c.Times.size(); ++k)
        for (int v = 0; v < 256; ++v) c.Times[k][size_t(v)] = step(c.Times[k - 1][size_t(v)]);
}

// The composed tables of three channel tables, built again only when the
// tables they came from change.
class ComposedChannels {
public:
    const ComposedTable* For(const ColourTable* tables);

private:
    std::array<ColourTable, 3> source_{};
    bool built_ = false;
    std::array<ComposedTable, 3> composed_{};
};

// A colour's blue, green, red bytes repeated, as 8 bytes starting with
// channel 0, 1 and 2 (textwindow/GlyphDraw.cpp).
using GlyphPhases = std::array<uint64_t, 3>;

// Colours are 0x00BBGGRR.
constexpr uint32_t MakeColour(uint8_t r, uint8_t g, uint8_t b) {
    return uint32_t(r) | uint32_t(g) << 8 | uint32_t(b) << 16;
}
constexpr uint8_t RedOf(uint32_t c) { return uint8_t(c); }
constexpr uint8_t GreenOf(uint32_t c) { return uint8_t(c >> 8); }
constexpr uint8_t BlueOf(uint32_t c) { return uint8_t(c >> 16); }
constexpr uint32_t kWhite = MakeColour(255, 255, 255);
