// The script's keyed arrays, its read-only number tables, the number slots
// shown in message text, the arithmetic commands and the row buffers of
// PngRows.
#include <png.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <csetjmp>

#include "executive/MainExecutive.h"

namespace {

// "AV:" names the arrays made at once; one beyond this many in a damaged
// system file would stall the start-up, and any other array is made on its
// first use anyway.
constexpr int32_t kMaxArraysAtStart = 65536;

// A number or a variable operand taken as a variable number.
int32_t NextTarget(MainExecutive& m) {
    if (m.RequireNumberOrVariable() == 0) return m.Operands.Numbers.back();
    return m.Operands.Variables.back();
}

int32_t ClampToInt32(double v) {
    if (v >= double(INT32_MAX)) return INT32_MAX;
    if (v <= double(INT32_MIN)) return INT32_MIN;
    return int32_t(v);
}

// The row size libpng gives an 8-bit RGB image of width x height; 0 when the
// library refuses the image. Nothing here needs unwinding past setjmp.
size_t PngRowBytes(uint32_t width, uint32_t height) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (!png) return 0;
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        return 0;
    }
    size_t rowBytes = 0;
    if (setjmp(png_jmpbuf(png)) == 0) {
        png_set_IHDR(png, info, width, height, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                     PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
        rowBytes = png_get_rowbytes(png, info);
    }
    png_destroy_write_struct(&png, &info);
    return rowBytes;
}

}  // namespace

void MainExecutive::LoadScriptArrays() { Archives.LoadTableMap(ScriptArrays); }

void MainExecutive::ResetScriptArrays() {
    ScriptArrays.clear();
    const int32_t count = std::min(Archives.Definitions().Get("AV:"), kMaxArraysAtStart);
    for (int32_t key = 1; key <= count; ++key) ScriptArrays[key];
    LoadScriptArrays();
}

// 124
void MainExecutive::CmdArraySet() {
    const int32_t array = NextNumber();
    const int32_t index = RequireValue("ArraySet 第１引数読み取り不可");
    ScriptArrays[array][index] = RequireValue("ArraySet 第2引数読み取り不可");
}

// 125: a missing array or element is made with 0.
void MainExecutive::CmdArrayGet() {
    const int32_t array = NextNumber();
    const int32_t index = RequireValue("ArrayGet 第１引数読み取り不可");
    const int32_t target = NextVariable();
    SetVariable(target, ScriptArrays[array][index]);
}

// 147: source -1 empties the destination. Emptying the destination first
// would lose an array copied onto itself: that copy leaves it as it is.
void MainExecutive::CmdArrayCopy() {
    const int32_t destination = NextNumber();
    const int32_t source = NextNumber();
    // The destination is emptied first, so an array copied onto itself ends
    // empty, as scripts may use it.
    std::map<int32_t, int32_t>& target = ScriptArrays[destination];
    target.clear();
    if (source != -1 && source != destination) target = ScriptArrays[source];
}

// 137: 0 for a table, row or column that is not there. Rows cut short in the
// archive hold fewer values than K says, so the stored row bounds the read.
void MainExecutive::CmdTableGet() {
    const int32_t table = NextNumber();
    const int32_t column = RequireValue();
    const int32_t row = RequireValue();
    const int32_t target = NextTarget(*this);
    int32_t value = 0;
    const std::vector<NumberTable>& tables = Archives.NumberTables;
    if (table >= 0 && size_t(table) < tables.size()) {
        const NumberTable& t = tables[size_t(table)];
        if (column >= 0 && column < t.K && row >= 0 && row < t.M && size_t(row) < t.Rows.size() &&
            size_t(column) < t.Rows[size_t(row)].size())
            value = t.Rows[size_t(row)][size_t(column)];
    }
    SetVariable(target, value);
}

// 144: a slot outside 0..9 is left alone.
void MainExecutive::CmdNumberSlotSet() {
    const int32_t slot = NextNumber();
    const int32_t source = NextVariable();
    if (source == -1 || slot < 0 || slot >= int32_t(std::size(NumberSlots))) return;
    NumberSlots[slot] = GetVariable(source);
}

// 145: a + (b - a) x t / d in double, truncated toward zero and held to the
// int32 range; d = 0 gives a.
void MainExecutive::CmdInterpolate() {
    const int32_t target = NextVariable();
    const double a = RequireValue();
    const double b = RequireValue();
    const double d = RequireValue();
    const double t = RequireValue();
    SetVariable(target, d == 0 ? int32_t(a) : ClampToInt32(std::trunc(a + (b - a) * t / d)));
}

// 146: low .. high - 1. The generator draws once whatever the range, so the
// sequence stays the same; an empty or inverted range gives low (the count
// of an inverted range taken unsigned would land outside it).
void MainExecutive::CmdRandom() {
    const int32_t target = NextVariable();
    const int32_t low = RequireValue();
    const int32_t high = RequireValue();
    const uint32_t count = high > low ? uint32_t(int64_t(high) - low) : 0;
    SetVariable(target, int32_t(int64_t(low) + Draw.Random.NextBelow(count)));
}

// 149: 0 allocates the rows of a screen-sized 8-bit RGB image once, 1 frees
// them; other modes do nothing.
void MainExecutive::CmdPngRows() {
    const int32_t mode = RequireValue();
    if (mode == 1) {
        std::vector<uint8_t>().swap(PngRowBuffer);
        std::vector<uint8_t*>().swap(PngRowPointers);
        return;
    }
    if (mode != 0 || !PngRowPointers.empty()) return;
    const int32_t width = std::clamp(Draw.ScreenWidth, 1, CDraw::kMaxScreenSide);
    const int32_t height = std::clamp(Draw.ScreenHeight, 1, CDraw::kMaxScreenSide);
    const size_t rowBytes = PngRowBytes(uint32_t(width), uint32_t(height));
    if (rowBytes == 0) return;
    PngRowBuffer.assign(rowBytes * size_t(height), 0);
    PngRowPointers.resize(size_t(height));
    for (int32_t i = 0; i < height; ++i)
        PngRowPointers[size_t(height - 1 - i)] = PngRowBuffer.data() + size_t(i) * rowBytes;
}
