// The rows of the save list: each slot drawn into one reused 24-bit row
// buffer of the list's width and 140 lines: the background (the style's
// picture as a pattern, or C4; C5 or a blend with it for the highlighted
// row), the thumbnail or a C1 box, the slot number, the date, the "New"
// mark and the beginning of the message text.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string_view>

#include "saves/SaveDialog.h"

namespace {

const char kFontFace[] = "ＭＳ ゴシック";
// The face that stands in for it where it is not installed (the same metrics).
const char kStandInFace[] = "IPAゴシック";
// The sample whose extent gives the character height and average width.
const char kSample[] = "あア亜Ａ１－　";
constexpr size_t kSampleBytes = 12;
constexpr int32_t kSampleCharacters = 6;
// Points to pixels on a 96-dpi screen.
constexpr int32_t PointsToPixels(int32_t points) { return (points * 96 + 36) / 72; }

enum Colour { C1Box, C2Text, C3New, C4Row, C5Highlight };
constexpr int32_t kThumbX = 8, kThumbBottomGap = 10, kThumbWidth = 160, kThumbHeight = 120;

std::unique_ptr<platform::Font> CreateListFont(int32_t height) {
    for (const char* face : {kFontFace, kStandInFace})
        if (auto font = platform::CreateFont({height, 0, platform::SHIFTJIS_CHARSET, face})) return font;
    for (const auto& faces : {platform::EnumerateFonts(), platform::EnumerateScalableFonts()})
        for (const platform::FontFace& face : faces)
            if (auto font = platform::CreateFont({height, 0, face.charSet, face.faceName})) return font;
    return nullptr;
}

// The rightmost column text inks when drawn from x 0; -1 for none.
int32_t InkRight(const platform::Font& font, std::string_view text, platform::DibSection& scratch) {
    std::fill(scratch.bits.begin(), scratch.bits.end(), 0);
    font.TextOut({scratch.bits.data(), scratch.width, scratch.height, scratch.stride}, 0, 0, text, 0xFFFFFF);
    for (int32_t x = scratch.width - 1; x >= 0; --x)
        for (int32_t y = 0; y < scratch.height; ++y)
            if (scratch.At(x, y)[0]) return x;
    return -1;
}

// How far text moves the pen: a marker's ink after the text, less the
// marker's ink alone.
int32_t TextExtent(const platform::Font& font, std::string_view text) {
    const std::string marker = "■";
    auto scratch = platform::CreateDibSection(int32_t(text.size() + 4) * font.Height() + 8, font.Height(), 24);
    if (!scratch) return 0;
    const int32_t alone = InkRight(font, marker, *scratch);
    const int32_t after = InkRight(font, std::string(text) + marker, *scratch);
    return alone < 0 || after < 0 ? 0 : after - alone;
}

}  // namespace

// The point size is the em: a full-width character as wide as the size in
// pixels. The stand-in face's cell is taller than its em, so its cell grows
// until its characters are that wide (half-width ones then keep to half).
void CSListCtrl::OnSetFont(platform::DialogWindow& dialog) {
    const int32_t em = PointsToPixels(FontSize);
    const std::string_view sample(kSample, kSampleBytes);
    for (int32_t cell = em; !font_ && cell <= em + em / 4; ++cell) {
        std::unique_ptr<platform::Font> font = CreateListFont(cell);
        if (!font) break;
        const int32_t width = TextExtent(*font, sample) / kSampleCharacters;
        if (width >= em || cell == em + em / 4) {
            font_ = std::move(font);
            AverageWidth = std::max(width, 1);
            CharacterHeight = font_->Height();
        }
    }
    dialog.RemeasureRows(kSaveListId);
}

int32_t CSListCtrl::MeasureItem(platform::DialogWindow& dialog) {
    const int32_t width = std::max(dialog.ListClientWidth(kSaveListId), 0) / 4 * 4;
    if (!RowBuffer || RowWidth != width) {
        RowWidth = width;
        RowBuffer = platform::CreateDibSection(width, kSaveRowHeight, 24);
    }
    pattern_ = {};
    if (Background && Background->Width > 0 && Background->Height > 0 &&
        Background->ColourPlane.size() >= size_t(Background->Width) * size_t(Background->Height) * 3) {
        pattern_.width = Background->Width;
        pattern_.height = Background->Height;
        pattern_.stride = Background->Width * 3;
        pattern_.bits.assign(Background->ColourPlane.begin(),
                             Background->ColourPlane.begin() + ptrdiff_t(pattern_.stride) * pattern_.height);
    }
    return kSaveRowHeight;
}

platform::PixelView CSListCtrl::DrawItem(platform::DialogWindow& dialog, int32_t row) {
    FollowSelection(dialog);
    if (!RowBuffer) MeasureItem(dialog);
    if (!RowBuffer) return {};
    DrawSlot(row);
    return RowBuffer->View();
}

void CSListCtrl::FillBackground(bool highlighted) {
    const uint32_t* colours = (Regular ? Regular : Current)->Colours;
    platform::DibSection& row = *RowBuffer;
    if (pattern_.bits.empty()) {
        platform::FillDib(row, {0, 0, row.width, row.height}, colours[highlighted ? C5Highlight : C4Row]);
        return;
    }
    // The picture tiled from the row's top-left corner.
    for (int32_t y = 0; y < row.height; ++y) {
        const uint8_t* source = pattern_.At(0, y % pattern_.height);
        for (int32_t x = 0; x < row.width; x += pattern_.width) {
            const int32_t n = std::min(pattern_.width, row.width - x);
            std::memcpy(row.At(x, y), source, size_t(n) * 3);
        }
    }
    if (highlighted) BlendHighlight();
}

void CSListCtrl::BlendHighlight() {
    const uint32_t c5 = (Regular ? Regular : Current)->Colours[C5Highlight];
    const uint8_t bgr[3] = {uint8_t(c5 >> 16), uint8_t(c5 >> 8), uint8_t(c5)};
    platform::DibSection& row = *RowBuffer;
    for (int32_t y = 0; y < row.height; ++y) {
        uint8_t* p = row.At(0, y);
        for (int32_t i = 0; i < row.width * 3; ++i) p[i] = uint8_t((p[i] + bgr[i % 3]) / 2);
    }
}

// The stored thumbnail is this game's screen reduced by 5. At 160 x 120 it
// is copied as stored; another size is scaled to fit the box, centred, on
// C1; bytes of any other count are not a thumbnail of this game: the box.
void CSListCtrl::DrawThumbnail(int32_t slot) {
    const uint32_t* colours = (Regular ? Regular : Current)->Colours;
    platform::DibSection& row = *RowBuffer;
    platform::FillDib(row, {0, row.height - 1, row.width, row.height}, colours[C4Row]);
    const int32_t top = row.height - kThumbBottomGap - kThumbHeight;
    const platform::Rect box{kThumbX, top, kThumbX + kThumbWidth, top + kThumbHeight};
    const std::vector<uint8_t>* bytes =
        Current && slot >= 0 && size_t(slot) < Current->Thumbnails.size() ? &Current->Thumbnails[size_t(slot)] : nullptr;
    const int32_t tw = ThumbnailWidth, th = ThumbnailHeight;
    if (!bytes || tw <= 0 || th <= 0 || bytes->size() != size_t(tw) * size_t(th) * 3) {
        platform::FillDib(row, box, colours[C1Box]);
        return;
    }
    if (tw == kThumbWidth && th == kThumbHeight) {
        // Stored rows bottom-up like the buffer's: row r of the thumbnail is
        // buffer row 10 + r from the bottom.
        const int32_t n = std::clamp(row.width - kThumbX, 0, kThumbWidth);
        for (int32_t r = 0; r < kThumbHeight && n > 0; ++r)
            std::memcpy(row.bits.data() + size_t(kThumbBottomGap + r) * size_t(row.stride) + size_t(kThumbX) * 3,
                        bytes->data() + size_t(r) * size_t(tw) * 3, size_t(n) * 3);
        return;
    }
    platform::FillDib(row, box, colours[C1Box]);
    int32_t dw = kThumbWidth, dh = kThumbHeight;
    if (int64_t(tw) * kThumbHeight >= int64_t(th) * kThumbWidth) dh = std::max(1, int32_t(int64_t(th) * kThumbWidth / tw));
    else dw = std::max(1, int32_t(int64_t(tw) * kThumbHeight / th));
    platform::DibSection source{tw, th, 24, tw * 3, *bytes};
    const int32_t x = box.left + (kThumbWidth - dw) / 2, y = box.top + (kThumbHeight - dh) / 2;
    platform::StretchDib(row, {x, y, x + dw, y + dh}, source, {0, 0, tw, th});
}

void CSListCtrl::DrawSlot(int32_t row) {
    FillBackground(row == HighlightedRow);
    const int32_t slot = SlotOfRow(row);
    DrawThumbnail(slot);
    if (slot >= 0) DrawTexts(size_t(PageFirst + row), slot);
}

void CSListCtrl::DrawTexts(size_t at, int32_t slot) {
    if (!font_) return;
    const uint32_t* colours = (Regular ? Regular : Current)->Colours;
    platform::DibSection& row = *RowBuffer;
    const platform::TextTarget target{row.bits.data(), row.width, row.height, row.stride};
    char number[16];
    const int32_t numberLength = std::snprintf(number, sizeof number, "No.%03d", int(slot));
    font_->TextOut(target, 175, 0, number, colours[C2Text]);
    font_->TextOut(target, 176, 0, number, colours[C2Text]);
    const std::string& date = at < Current->Dates.size() ? Current->Dates[at] : std::string();
    font_->TextOut(target, 196 + numberLength / 2 * AverageWidth, 0, date, colours[C2Text]);
    if (Current->Newest == slot) {
        const int32_t x = 196 + (numberLength + int32_t(date.size())) / 2 * AverageWidth;
        font_->TextOut(target, x - 1, 0, "New", colours[C3New]);
        font_->TextOut(target, x, 0, "New", colours[C3New]);
    }
    // The message text pair by pair, its last pair left out; 0xFE 0xFE
    // pairs (line ends) are skipped without a new line.
    const std::string& text = at < Current->Texts.size() ? Current->Texts[at] : std::string();
    int32_t x = 176, line = 1, y = CharacterHeight + 10;
    for (size_t i = 0; i + 2 < text.size(); i += 2) {
        if (uint8_t(text[i]) == 0xFE && uint8_t(text[i + 1]) == 0xFE) continue;
        font_->TextOut(target, x, y, std::string_view(text).substr(i, 2), colours[C2Text]);
        x += AverageWidth;
        if (x + AverageWidth >= row.width) {
            ++line;
            x = 173;
            y = CharacterHeight * line + 10;
            if (CharacterHeight * (line + 1) + 2 >= row.height) break;
        }
    }
}
