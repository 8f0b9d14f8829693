// Character drawing: each layer of a character (outline or drop shadow, then
// the character itself) is rendered once into the scratch bitmap, reduced to
// a mask (plain path) or to 4 x 4 coverage counts (smoothed path, from a
// four-times rendering), cached by code and blended into the frame. Every
// write is clipped to the frame.
#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "textwindow/CTextWin.h"

namespace {

using Offsets = std::vector<std::array<int32_t, 2>>;

// The character is rendered at (k, 0) for k below the edge width, which
// thickens it by the edge; with no edge it is still rendered once.
Offsets CharacterOffsets(int32_t edgeWidth) {
    Offsets offsets;
    for (int32_t k = 0; k < std::max(edgeWidth, 1); ++k) offsets.push_back({k, 0});
    return offsets;
}

std::string PairText(uint32_t pair) {
    std::string text;
    const char first = char(pair >> 8), second = char(pair);
    if (first == '\0') return text;
    text += first;
    if (second != '\0') text += second;
    return text;
}

bool SameColour(const uint8_t* px, uint32_t colour) {
    return px[0] == BlueOf(colour) && px[1] == GreenOf(colour) && px[2] == RedOf(colour);
}

void Put(uint8_t* px, uint32_t colour) {
    px[0] = BlueOf(colour);
    px[1] = GreenOf(colour);
    px[2] = RedOf(colour);
}

// A colour's bytes (blue, green, red) over and over: phase p holds the 8
// bytes that start with channel p, so the 8 bytes at offset o of a run of
// pixels are phase o % 3.
GlyphPhases PhasesOf(uint32_t colour) {
    const uint8_t c[5] = {BlueOf(colour), GreenOf(colour), RedOf(colour), BlueOf(colour), GreenOf(colour)};
    GlyphPhases phases{};
    for (size_t p = 0; p < 3; ++p) {
        if constexpr (std::endian::native == std::endian::little) {
            // Three channel bytes repeated by a multiply (no carries: each under 2^24).
            const uint64_t v = c[p] | uint64_t(c[p + 1]) << 8 | uint64_t(c[p + 2]) << 16;
            phases[p] = v * 0x0001000001000001u;
        } else {
            uint8_t bytes[8];
            for (size_t i = 0; i < 8; ++i) bytes[i] = c[(p + i) % 3];
            std::memcpy(&phases[p], bytes, 8);
        }
    }
    return phases;
}

// Bytes of `old` where the mask is clear, of the colour where it is set.
inline uint64_t Select(uint64_t old, uint64_t mask, uint64_t colour) { return (old & ~mask) | (colour & mask); }

// One mask layer of a cell row from the span's first column: its ink bytes
// (1 is ink), its byte mask (3 a pixel) and its colour.
struct InkRow {
    const uint8_t* ink;
    const uint8_t* mask;
    const GlyphPhases* colour;
};

// The ink pixels of n pixels from px take the colour of each layer in
// order (a later layer over an earlier one), in one pass over the frame's
// bytes. Spans of 3 or more pixels blend their bytes through the byte masks
// 16 (or 8) bytes at a time, the last step ending at the span's end: a byte
// blended twice comes out the same, and the last step's bytes are read
// before the others write them (a read of bytes another store has just
// written in part would wait for that store).
template <size_t N>
void PutInk(uint8_t* px, const std::array<InkRow, N>& layers, int32_t n) {
    const size_t bytes = size_t(n) * 3;
#if defined(__SSE2__)
    if (bytes >= 16) {
        auto load = [](const uint8_t* at) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(at)); };
        // The 16 bytes from channel p: phase p, then phase (p + 8) % 3.
        __m128i wide[N][3];
        for (size_t i = 0; i < N; ++i)
            for (size_t p = 0; p < 3; ++p) {
                const GlyphPhases& q = *layers[i].colour;
                wide[i][p] = _mm_set_epi64x(int64_t(q[(p + 2) % 3]), int64_t(q[p]));
            }
        auto blend = [&](size_t o, __m128i v, size_t phase) {
            for (size_t i = 0; i < N; ++i) {
                const __m128i keep = load(layers[i].mask + o);
                v = _mm_or_si128(_mm_andnot_si128(keep, v), _mm_and_si128(keep, wide[i][phase]));
            }
            _mm_storeu_si128(reinterpret_cast<__m128i*>(px + o), v);
        };
        const __m128i last = load(px + bytes - 16);
        // 48 bytes a step, the three phases; 16 % 3 = 1, so 3n - 16 is phase 2.
        size_t o = 0;
        for (; o + 48 < bytes; o += 48) {
            blend(o, load(px + o), 0);
            blend(o + 16, load(px + o + 16), 1);
            blend(o + 32, load(px + o + 32), 2);
        }
        if (o + 16 < bytes) blend(o, load(px + o), 0);
        if (o + 32 < bytes) blend(o + 16, load(px + o + 16), 1);
        blend(bytes - 16, last, 2);
        return;
    }
#endif
    auto load8 = [](const uint8_t* at) {
        uint64_t v;
        std::memcpy(&v, at, 8);
        return v;
    };
    if (bytes >= 8) {
        // 8 bytes a step: the phase moves on by 8 % 3 = 2, and 3n - 8 is phase 1.
        auto blend8 = [&](size_t o, uint64_t v, size_t phase) {
            for (const InkRow& l : layers) v = Select(v, load8(l.mask + o), (*l.colour)[phase]);
            std::memcpy(px + o, &v, 8);
        };
        const uint64_t last = load8(px + bytes - 8);
        size_t o = 0;
        for (size_t p = 0; o + 8 < bytes; o += 8, p = p == 0 ? 2 : p - 1) blend8(o, load8(px + o), p);
        blend8(bytes - 8, last, 1);
        return;
    }
    for (const InkRow& l : layers)
        for (int32_t col = 0; col < n; ++col)
            if (l.ink[col] == 1) std::memcpy(px + ptrdiff_t(col) * 3, l.colour->data(), 3);
}

uint8_t ClampByte(float v) { return v <= 0.0f ? 0 : v >= 255.0f ? 255 : uint8_t(v); }

// The gradient of a layer: the bottom row in the colour itself, each row
// above one step lighter, the top fifth white.
class Gradient {
public:
    Gradient(uint32_t colour, int32_t count) : count_(count) {
        const uint8_t c[3] = {BlueOf(colour), GreenOf(colour), RedOf(colour)};
        for (int i = 0; i < 3; ++i) {
            current_[i] = c[i];
            step_[i] = count > 0 ? float(255 - c[i]) / float(count) : 0.0f;
            acc_[i] = float(c[i]) + step_[i];
        }
    }
    bool InGradient(int32_t row) const { return row < count_; }
    uint8_t Channel(int i) const { return current_[i]; }
    float Step(int i) const { return step_[i]; }
    uint32_t Colour() const { return MakeColour(current_[2], current_[1], current_[0]); }
    void Advance() {
        for (int i = 0; i < 3; ++i) {
            if (acc_[i] + step_[i] < 255.0f) acc_[i] += step_[i];
            current_[i] = uint8_t(acc_[i]);
        }
    }

private:
    int32_t count_;
    uint8_t current_[3];
    float step_[3];
    float acc_[3];
};

platform::Rect ClampUnionRect(const platform::Rect& a, const platform::Rect& b, int32_t maxRight,
                              int32_t maxBottom) {
    return {std::max(0, std::min(a.left, b.left)), std::max(0, std::min(a.top, b.top)),
            std::min(maxRight, std::max(a.right, b.right)), std::min(maxBottom, std::max(a.bottom, b.bottom))};
}

}  // namespace

void CTextWin::DrawChar(const FrameBuffer& frame, platform::WindowHandle, uint32_t pair, int plainOnly) {
    GlyphX = Page.CursorX;
    GlyphY = Page.CursorY;
    if (SmoothGlyphs == 1 && plainOnly == 0)
        DrawGlyphSmooth(frame, pair);
    else
        DrawGlyph(frame, pair);
}

void CTextWin::DrawGlyph(const FrameBuffer& frame, uint32_t pair) {
    const platform::Font* font = classFonts_[size_t(GlyphClass(pair))].plain.get();
    const int32_t width = EdgeWidth + CellWidth;
    const size_t bytes = size_t(width) * size_t(LineHeight);
    if (DarkenCell == 1) HalveCell(frame);

    // The outline or shadow, blended under the character in one pass.
    const GlyphEntry* under = nullptr;
    if (Outline == 1 || DropShadow == 1) {
        const GlyphLayer layer = Outline == 1 ? PlainOutline : PlainShadow;
        GlyphEntry* entry = caches_[layer].Find(pair);
        if (!entry) {
            Offsets offsets;
            if (Outline == 1)
                offsets = {{1, 0}, {-1, 0}, {0, -1}, {0, 1}};
            else
                for (int32_t k = 0; k < EdgeWidth; ++k) offsets.push_back({EdgeWidth + k, EdgeWidth});
            RenderLayer(font, pair, ShadowColour, 1, offsets);
            entry = &caches_[layer].Insert(pair, bytes);
            BuildMask(ShadowColour, *entry);
        }
        under = entry;
    }

    GlyphEntry* entry = caches_[PlainCharacter].Find(pair);
    if (!entry) {
        RenderLayer(font, pair, TextColour, 1, CharacterOffsets(EdgeWidth));
        entry = &caches_[PlainCharacter].Insert(pair, bytes);
        BuildMask(TextColour, *entry);
    }
    BlendGradient(frame, LineHeight, width, TextColour, *entry, true, under, ShadowColour);
    JoinDirtyRect(GlyphX, GlyphY);
}

void CTextWin::DrawGlyphSmooth(const FrameBuffer& frame, uint32_t pair) {
    const platform::Font* font = classFonts_[size_t(GlyphClass(pair))].fourTimes.get();
    const int32_t width = EdgeWidth + CellWidth;
    const size_t bytes = size_t(width) * size_t(LineHeight);
    const ColourTable* textTables = &ColourTables[0];
    const ColourTable* shadowTables = &ColourTables[3];
    if (DarkenCell == 1) HalveCell(frame);
    int32_t levels = 16;

    // A cached layer, else rendered at the offsets `offsets()` gives.
    auto layer = [&](GlyphLayer which, uint32_t colour, auto offsets) -> GlyphEntry& {
        GlyphEntry* entry = caches_[which].Find(pair);
        if (!entry) {
            RenderLayer(font, pair, colour, 4, offsets());
            entry = &caches_[which].Insert(pair, bytes);
            CountCoverage(colour, *entry);
        }
        return *entry;
    };

    if (Outline == 1) {
        const GlyphEntry& entry = layer(SmoothOutline, ShadowColour, [] { return Offsets{{5, 5}}; });
        BlendCoverage(frame, 4 * LineHeight, 4 * width, ShadowColour, levels, shadowTables, entry, false);
        if (TextColour == VoicedPageColour) levels = 8;
    } else if (DropShadow == 1) {
        const GlyphEntry& entry = layer(SmoothShadow, ShadowColour, [&] {
            Offsets offsets;
            for (int32_t k = 0; k < EdgeWidth; ++k) offsets.push_back({EdgeWidth + k + 2, 2});
            return offsets;
        });
        BlendCoverage(frame, 4 * LineHeight, 4 * width, ShadowColour, 16, shadowTables, entry, false);
    }

    const GlyphEntry& entry = layer(SmoothCharacter, TextColour, [&] { return CharacterOffsets(EdgeWidth); });
    BlendCoverage(frame, 4 * LineHeight, 4 * width, TextColour, levels, textTables, entry, true);
    JoinDirtyRect(GlyphX, GlyphY);
}

void CTextWin::JoinDirtyRect(int32_t x, int32_t y) {
    const int32_t right = x + 2 * EdgeWidth + CellWidth, bottom = y + LineHeight;
    if (InRubyGroup == 1 || SkipReveal == 1 || Redrawing == 1 || MsPerChar == 0)
        DirtyRect = ClampUnionRect(DirtyRect, {x - 1, y, right, bottom}, Page.TextRectRight + CellWidth,
                                   Page.TextRectBottom);
    else
        DirtyRect = {x, y, right, bottom};
}

void CTextWin::RenderLayer(const platform::Font* font, uint32_t pair, uint32_t colour, int32_t scale,
                           const Offsets& offsets) {
    const FrameBuffer& scratch = ScratchDc.View();
    const int32_t columns = std::min(scale * (EdgeWidth + CellWidth), scratch.width);
    const int32_t rows = std::min(scale * LineHeight, scratch.height);
    const uint32_t background = ~colour & 0xFFFFFF;
    for (int32_t y = 0; y < rows; ++y)
        for (int32_t x = 0; x < columns; ++x) Put(scratch.At(x, y), background);
    if (!font) return;
    const std::string text = PairText(pair);
    for (const auto& [dx, dy] : offsets) font->TextOut(scratch.Target(), dx, dy, text, colour);
}

void CTextWin::HalveCell(const FrameBuffer& frame) {
    for (int32_t row = 0; row < LineHeight; ++row)
        for (int32_t col = 0; col < CharSpacing + CellWidth; ++col) {
            const int32_t x = GlyphX + col, y = GlyphY + row;
            if (!frame.Contains(x, y)) continue;
            uint8_t* px = frame.At(x, y);
            for (int i = 0; i < 3; ++i) px[i] = uint8_t(px[i] >> 1);
        }
}

void CTextWin::BuildMask(uint32_t ink, GlyphEntry& entry) const {
    const FrameBuffer& scratch = ScratchDc.View();
    const int32_t width = EdgeWidth + CellWidth;
    for (int32_t row = 0; row < LineHeight; ++row)
        for (int32_t col = 0; col < width; ++col) {
            const int32_t y = LineHeight - 1 - row;  // rows from the bottom of the rendering
            entry.pixels[size_t(row * width + col)] =
                scratch.Contains(col, y) && SameColour(scratch.At(col, y), ink) ? 1 : 0;
        }
    IndexInk(entry, width, LineHeight);
}

// The gradient's colour of every row of a graded layer (white above it),
// kept for the last colour and height.
const std::vector<GlyphPhases>& CTextWin::GradedPhases(uint32_t colour, int32_t height) const {
    if (gradedPhasesKey_ != std::pair{colour, height}) {
        gradedPhasesKey_ = {colour, height};
        gradedPhases_.clear();
        Gradient ramp(colour, int32_t(height * 0.8));
        for (int32_t row = 0; row < height; ++row) {
            gradedPhases_.push_back(PhasesOf(ramp.InGradient(row) ? ramp.Colour() : kWhite));
            ramp.Advance();
        }
    }
    return gradedPhases_;
}

// Each row's ink, clipped to the frame, takes the row's colour. An outline
// or shadow under the layer (same cell) is blended first in the same pass.
void CTextWin::BlendGradient(const FrameBuffer& frame, int32_t height, int32_t width, uint32_t colour,
                             const GlyphEntry& entry, bool gradient, const GlyphEntry* under,
                             uint32_t underColour) const {
    const bool graded = gradient && colour != kWhite;
    // Cells of another size (none are kept across a size change) are not drawn.
    const size_t cellBytes = size_t(height) * size_t(width) * 3;
    auto fits = [&](const GlyphEntry& e) { return e.inkSpans.size() == size_t(height) && e.inkBytes.size() == cellBytes; };
    if (!frame.bits || !fits(entry) || (under && !fits(*under))) return;
    // The columns inside the frame.
    const int32_t c0 = std::max(0, -GlyphX), c1 = std::min(width, frame.width - GlyphX);
    const GlyphPhases plain = PhasesOf(colour), underPhases = PhasesOf(underColour);
    const GlyphPhases* rowPhases = graded ? GradedPhases(colour, height).data() : nullptr;
    for (int32_t row = 0; row < height; ++row) {
        const int32_t y = GlyphY + LineHeight - 1 - row;
        auto span = entry.inkSpans[size_t(row)];
        if (under) {
            const auto& u = under->inkSpans[size_t(row)];
            if (span[0] == span[1]) span = u;
            else if (u[0] != u[1]) span = {std::min(span[0], u[0]), std::max(span[1], u[1])};
        }
        const int32_t s = std::max(span[0], c0), e = std::min(span[1], c1);
        if (y < 0 || y >= frame.height || s >= e) continue;
        const size_t at = size_t(row) * size_t(width) + size_t(s);
        const InkRow top{entry.pixels.data() + at, entry.inkBytes.data() + at * 3, graded ? &rowPhases[row] : &plain};
        uint8_t* px = frame.At(GlyphX + s, y);
        if (under)
            PutInk(px, std::array{InkRow{under->pixels.data() + at, under->inkBytes.data() + at * 3, &underPhases}, top},
                   e - s);
        else
            PutInk(px, std::array{top}, e - s);
    }
}

void CTextWin::CountCoverage(uint32_t ink, GlyphEntry& entry) const {
    const FrameBuffer& scratch = ScratchDc.View();
    const int32_t width = EdgeWidth + CellWidth, rendered = 4 * LineHeight;
    for (int32_t row = 0; row < LineHeight; ++row)
        for (int32_t col = 0; col < width; ++col) {
            uint8_t count = 0;
            for (int32_t j = 0; j < 4; ++j)
                for (int32_t i = 0; i < 4; ++i) {
                    const int32_t x = 4 * col + i, y = rendered - 1 - (4 * row + j);
                    if (scratch.Contains(x, y) && SameColour(scratch.At(x, y), ink)) ++count;
                }
            entry.pixels[size_t(row * width + col)] = count;
        }
}

namespace {

// One pass of a gradient row's blend on a byte: the ramp, then a step
// towards the row's channel value.
uint8_t GradedStep(uint8_t v, float step, float target) {
    const float u = float(Ramp()[v]);
    return ClampByte(u + step < target ? u + step : u - step);
}

}  // namespace

const std::array<ComposedTable, 3>& CTextWin::GradedRow(uint32_t colour, int32_t count, int32_t rows,
                                                         int32_t row) const {
    auto it = std::find_if(graded_.begin(), graded_.end(),
                           [&](const GradedTables& g) { return g.colour == colour && g.count == count; });
    if (it == graded_.end()) {
        constexpr size_t kKept = 4;
        if (graded_.size() >= kKept) graded_.erase(graded_.begin());
        it = graded_.insert(graded_.end(), GradedTables{colour, count, {}});
    }
    if (int32_t(it->rows.size()) <= row) {
        // Rows are built in order; the shade walks down to the first new one.
        Gradient shade(colour, count);
        for (size_t r = 0; r < it->rows.size(); ++r) shade.Advance();
        it->rows.reserve(size_t(rows));
        while (int32_t(it->rows.size()) <= row) {
            std::array<ComposedTable, 3>& tables = it->rows.emplace_back();
            for (int i = 0; i < 3; ++i) {
                const float step = shade.Step(i), target = float(shade.Channel(i));
                Compose(tables[size_t(i)], [=](uint8_t v) { return GradedStep(v, step, target); });
            }
            shade.Advance();
        }
    }
    return it->rows[size_t(row)];
}

// Each pixel of coverage k takes its layer's blend k times (a composed table
// each); full coverage puts the colour.
void CTextWin::BlendCoverage(const FrameBuffer& frame, int32_t rows, int32_t columns, uint32_t colour,
                             int32_t levels, const ColourTable* tables, const GlyphEntry& entry,
                             bool gradient) const {
    const int32_t width = EdgeWidth + CellWidth;
    const int32_t outRows = std::min((rows + 3) / 4, LineHeight), outCols = std::min((columns + 3) / 4, width);
    const int32_t count = int32_t(LineHeight * 0.8);
    const bool graded = gradient && colour != kWhite && count > 0;
    const int32_t gradedRows = (int32_t(rows * 0.75) + 3) / 4;
    static const ComposedTable* const kWhiteRamp = [] {
        static ComposedTable ramp;
        Compose(ramp, [](uint8_t v) { return Ramp()[v]; });
        return &ramp;
    }();
    const ComposedTable* plain = graded ? nullptr : composed_[tables == ColourTables.data() ? 0 : 1].For(tables);
    Gradient shade(colour, count);
    // The columns inside the frame.
    const int32_t c0 = std::max(0, -GlyphX), c1 = std::min(outCols, frame.width - GlyphX);
    if (!frame.bits) return;

    for (int32_t row = 0; row < outRows; ++row) {
        const int32_t y = GlyphY + LineHeight - 1 - row;
        const bool inGradient = graded && row < gradedRows;
        const ComposedTable* t = !graded ? plain : inGradient ? GradedRow(colour, count, gradedRows, row).data() : nullptr;
        const uint32_t full = !graded ? colour : inGradient ? shade.Colour() : kWhite;
        if (graded) shade.Advance();
        if (y < 0 || y >= frame.height) continue;
        const ComposedTable* tb = t ? t : kWhiteRamp;
        const ComposedTable* tg = t ? t + 1 : kWhiteRamp;
        const ComposedTable* tr = t ? t + 2 : kWhiteRamp;
        const uint8_t* k = entry.pixels.data() + size_t(row) * size_t(width);
        uint8_t* px = frame.At(GlyphX + c0, y);
        for (int32_t col = c0; col < c1; ++col, px += 3) {
            const int32_t n = k[col];
            if (n == 0) continue;
            if (n >= levels) {
                Put(px, full);
                continue;
            }
            px[0] = tb->Times[size_t(n)][px[0]];
            px[1] = tg->Times[size_t(n)][px[1]];
            px[2] = tr->Times[size_t(n)][px[2]];
        }
    }
}

void CTextWin::DrawRuby(int32_t rubyAdvance, int32_t baseCount, std::string_view ruby, const FrameBuffer& frame) {
    const int32_t r = int32_t(ruby.size() / 2);
    const int32_t x = Page.CursorX + (r <= baseCount ? CellWidth / 3 : 0);
    const int32_t y = Page.CursorY - CellWidth / 2 + 1;
    if (rubyFont_) {
        auto pairAt = [&](int32_t k) {
            return PairText(uint32_t(uint8_t(ruby[size_t(2 * k)])) << 8 | uint8_t(ruby[size_t(2 * k + 1)]));
        };
        if (DropShadow == 1)
            for (int32_t k = 0; k < r; ++k)
                rubyFont_->TextOut(frame.Target(), x + 1 + k * rubyAdvance, y + 1, pairAt(k), ShadowColour);
        for (int32_t k = 0; k < r; ++k) rubyFont_->TextOut(frame.Target(), x + k * rubyAdvance, y, pairAt(k), TextColour);
    }
    DirtyRect = ClampUnionRect(DirtyRect, {x, y, x + CellWidth / 3, y + CellWidth / 3},
                               Page.TextRectRight + CellWidth, Page.TextRectBottom);
}
