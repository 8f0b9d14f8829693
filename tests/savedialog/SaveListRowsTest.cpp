#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/headless/HeadlessDialog.h"
#include "resources/Resources.h"
#include "saves/SaveDialog.h"
#include "tests/savedialog/SlotListBuilder.h"
#include "tests/support/HeadlessFixture.h"

using platform::HeadlessDialog;
using slotlists::Rgb;

namespace {

// The style's colours: C1 blank box, C2 text, C3 "New", C4 row, C5 highlight.
const Rgb kColours[5] = {{40, 40, 60}, {240, 240, 250}, {250, 200, 80}, {20, 30, 70}, {70, 90, 170}};
uint32_t Rrggbb(const Rgb& c) { return uint32_t(c.r) << 16 | uint32_t(c.g) << 8 | uint32_t(c.b); }
const uint32_t C1 = Rrggbb(kColours[0]), C2 = Rrggbb(kColours[1]), C3 = Rrggbb(kColours[2]),
               C4 = Rrggbb(kColours[3]), C5 = Rrggbb(kColours[4]);
const char kDate[] = "[12:34 2026,12/19]";  // 18 bytes

constexpr int32_t kRowHeight = 140;
constexpr int32_t kBoxLeft = 8, kBoxTop = 10, kBoxWidth = 160, kBoxHeight = 120;

bool InBox(int32_t x, int32_t y) {
    return x >= kBoxLeft && x < kBoxLeft + kBoxWidth && y >= kBoxTop && y < kBoxTop + kBoxHeight;
}

// Thumbnail bytes as a save stores them: blue, green, red, rows bottom-up.
std::vector<uint8_t> Thumbnail(int32_t w, int32_t h, const std::function<uint32_t(int32_t, int32_t)>& rrggbbAtStoredRow) {
    std::vector<uint8_t> bytes;
    for (int32_t r = 0; r < h; ++r)
        for (int32_t x = 0; x < w; ++x) {
            const uint32_t c = rrggbbAtStoredRow(x, r);
            bytes.push_back(uint8_t(c));
            bytes.push_back(uint8_t(c >> 8));
            bytes.push_back(uint8_t(c >> 16));
        }
    return bytes;
}

class SaveListRowsTest : public HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        const std::string style = slotlists::StyleRecord("EMPTY", 0, kColours);
        regular = slotlists::Empty(kNumberedSlots, style);
        quick = slotlists::Empty(kQuickSlots, style);
    }
    void Save(int32_t slot, const std::string& text, std::vector<uint8_t> thumbnail = {}) {
        regular.States[size_t(slot)] = SlotValid;
        regular.Dates[size_t(slot)] = kDate;
        regular.Texts[size_t(slot)] = text;
        regular.Thumbnails[size_t(slot)] = std::move(thumbnail);
    }
    // Opens the list with the row of initial selected and highlighted.
    HeadlessDialog& Open(int32_t initial, int32_t thumbWidth = 160, int32_t thumbHeight = 120) {
        dialog.List.Regular = &regular;
        dialog.List.Quick = &quick;
        dialog.List.InitialSlot = initial;
        dialog.List.Background = background.get();
        dialog.List.ThumbnailWidth = thumbWidth;
        dialog.List.ThumbnailHeight = thumbHeight;
        window = std::make_unique<HeadlessDialog>(0, resources::DialogTemplateById(kSaveDialogTemplate), dialog);
        window->Open();
        A = dialog.List.AverageWidth;
        H = dialog.List.CharacterHeight;
        return *window;
    }
    HeadlessDialog::RowImage Row(int32_t row) {
        HeadlessDialog::RowImage image = window->DrawRowNow(kSaveListId, row);
        EXPECT_EQ(image.height, kRowHeight);
        EXPECT_EQ(image.width % 4, 0);
        EXPECT_GT(image.width, 400);
        return image;
    }
    // Where text may draw: the top strip right of the thumbnail (number,
    // date, "New") and the message lines below it.
    bool InText(int32_t x, int32_t y) const {
        return (y < H && x >= 174) || (y >= H + 10 && y < kRowHeight - 1 && x >= 173);
    }
    // Every pixel outside the text areas is expected(x, y).
    void ExpectOutsideText(const HeadlessDialog::RowImage& image, const std::function<uint32_t(int32_t, int32_t)>& expected,
                           const char* what) {
        int wrong = 0;
        for (int32_t y = 0; y < image.height; ++y)
            for (int32_t x = 0; x < image.width; ++x)
                if (!InText(x, y) && image.PixelAt(x, y) != expected(x, y) && wrong++ < 5)
                    ADD_FAILURE() << what << ": pixel (" << x << ", " << y << ") is " << std::hex << image.PixelAt(x, y)
                                  << ", expected " << expected(x, y);
        EXPECT_EQ(wrong, 0) << what;
    }
    // How many pixels of the colour lie in [x0, x1) x [y0, y1).
    static int Count(const HeadlessDialog::RowImage& image, uint32_t colour, int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
        int n = 0;
        for (int32_t y = std::max(y0, 0); y < std::min(y1, image.height); ++y)
            for (int32_t x = std::max(x0, 0); x < std::min(x1, image.width); ++x) n += image.PixelAt(x, y) == colour;
        return n;
    }

    SaveSlotList regular, quick;
    std::shared_ptr<CPicture> background;
    CSDialog dialog;
    std::unique_ptr<HeadlessDialog> window;
    int32_t A = 0, H = 0;
};

TEST_F(SaveListRowsTest, TheListFontIsTwelvePointGothic) {
    Open(1);
    EXPECT_EQ(A, 16);  // 12 points on a 96-dpi screen: a full-width character 16 pixels wide
    EXPECT_GE(H, 16);
    EXPECT_LE(H, 20);
}

TEST_F(SaveListRowsTest, RowsOfAnEmptyAndASavedSlotPlainAndHighlighted) {
    const auto pattern = [](int32_t x, int32_t r) { return uint32_t((x * 7 + r * 3) & 255) << 16 | uint32_t(r * 2) << 8 | 99; };
    Save(1, "あいうえ", Thumbnail(160, 120, pattern));
    regular.Newest = 1;
    Open(1);  // row 1 highlighted

    for (bool highlighted : {false, true}) {
        const int32_t row = highlighted ? 1 : 0;  // the saved slot highlighted, the empty one plain
        const HeadlessDialog::RowImage image = Row(row);
        const uint32_t back = highlighted ? C5 : C4;
        ExpectOutsideText(
            image,
            [&](int32_t x, int32_t y) -> uint32_t {
                if (y == kRowHeight - 1) return C4;  // the bottom line, also under the highlight
                if (!InBox(x, y)) return back;
                // Stored row r is buffer row 10 + r from the bottom: y = 129 - r.
                return highlighted ? pattern(x - kBoxLeft, kRowHeight - 1 - 10 - y) : C1;
            },
            highlighted ? "the saved slot, highlighted" : "the empty slot");
        // Nothing drawn in a third colour anywhere.
        for (int32_t y = 0; y < image.height; ++y)
            for (int32_t x = 0; x < image.width; ++x)
                if (InText(x, y)) {
                    const uint32_t p = image.PixelAt(x, y);
                    ASSERT_TRUE(p == back || p == C2 || p == C3) << x << ", " << y << ": " << std::hex << p;
                }
        // The number twice from x 175, the date from 196 + 3 average widths.
        const int32_t date = 196 + 3 * A;
        EXPECT_GT(Count(image, C2, 175, 0, date, H), 0);
        const int32_t dateEnd = highlighted ? 196 + (6 + 18) / 2 * A : date + 5 * A;  // "EMPTY" on the empty slot
        EXPECT_GT(Count(image, C2, date, 0, dateEnd, H), 0);
        EXPECT_EQ(Count(image, C2, dateEnd, 0, image.width, H), 0);
        // "New" only on the newest save, right of its date.
        const int32_t mark = 196 + (6 + 18) / 2 * A;
        EXPECT_EQ(Count(image, C3, 0, 0, image.width, image.height) > 0, highlighted);
        EXPECT_EQ(Count(image, C3, 0, 0, mark - 1, H), 0);
        EXPECT_EQ(Count(image, C3, mark + 3 * A, 0, image.width, H), 0);
        // Four characters show three: the last pair is never drawn.
        const int32_t top = H + 10;
        for (int k = 0; k < 3; ++k)
            EXPECT_EQ(Count(image, C2, 176 + k * A, top, 176 + (k + 1) * A, top + H) > 0, highlighted) << k;
        EXPECT_EQ(Count(image, C2, 176 + 3 * A, top, image.width, image.height), 0);
    }
}

TEST_F(SaveListRowsTest, ABackgroundPictureIsTiledAndBlendedWithTheHighlight) {
    // 7 x 5, planes bottom-up like every picture.
    const auto at = [](int32_t x, int32_t y) { return uint32_t(x * 30) << 16 | uint32_t(y * 50) << 8 | uint32_t(200 - x * y); };
    background = std::make_shared<CPicture>();
    background->Width = 7;
    background->Height = 5;
    for (int32_t row = 0; row < 5; ++row)
        for (int32_t x = 0; x < 7; ++x) {
            const uint32_t c = at(x, 4 - row);
            background->ColourPlane.insert(background->ColourPlane.end(), {uint8_t(c), uint8_t(c >> 8), uint8_t(c >> 16)});
        }
    Open(0);  // row 0 highlighted
    const auto mean = [](uint32_t a, uint32_t b) {
        uint32_t out = 0;
        for (int shift : {0, 8, 16}) out |= (((a >> shift & 255) + (b >> shift & 255)) / 2) << shift;
        return out;
    };
    for (int32_t row : {1, 0}) {
        ExpectOutsideText(
            Row(row),
            [&](int32_t x, int32_t y) -> uint32_t {
                if (y == kRowHeight - 1) return C4;
                if (InBox(x, y)) return C1;
                return row == 0 ? mean(at(x % 7, y % 5), C5) : at(x % 7, y % 5);
            },
            row == 0 ? "highlighted on the picture" : "on the picture");
    }
}

TEST_F(SaveListRowsTest, ThumbnailsOfAnotherSizeAreScaledToFitAndForeignBytesGiveTheBox) {
    const uint32_t K = 0x3C8C1E;
    struct Case {
        const char* what;
        int32_t gameW, gameH;   // the thumbnail size of the running game
        int32_t storedW, storedH;
        int32_t top, bottom;    // the rows of the box that show the picture, the rest C1
    } cases[] = {
        {"640 x 480: scaled up to the whole box", 128, 96, 128, 96, 10, 130},
        {"1280 x 720: the box's width, centred", 256, 144, 256, 144, 25, 115},
        {"bytes of another game's size", 128, 96, 160, 120, 0, 0},
        {"a cut thumbnail", 160, 120, 160, 60, 0, 0},
    };
    for (const Case& c : cases) {
        Save(2, "", Thumbnail(c.storedW, c.storedH, [&](int32_t, int32_t) { return K; }));
        Open(5, c.gameW, c.gameH);
        ExpectOutsideText(
            Row(2),
            [&](int32_t x, int32_t y) -> uint32_t {
                if (y == kRowHeight - 1) return C4;
                if (!InBox(x, y)) return C4;
                return y >= c.top && y < c.bottom ? K : C1;
            },
            c.what);
    }
}

// The Part's walk of the message text: the cells (x, y) of the pairs drawn.
std::vector<std::pair<int32_t, int32_t>> Cells(const std::string& text, int32_t A, int32_t H, int32_t width) {
    std::vector<std::pair<int32_t, int32_t>> cells;
    int32_t x = 176, line = 1, y = H + 10;
    for (size_t i = 0; i + 2 < text.size(); i += 2) {
        if (text.compare(i, 2, "\xFE\xFE") == 0) continue;
        cells.emplace_back(x, y);
        x += A;
        if (x + A >= width) {
            ++line;
            x = 173;
            y = H * line + 10;
            if (H * (line + 1) + 2 >= kRowHeight) break;
        }
    }
    return cells;
}

TEST_F(SaveListRowsTest, ALongTextWrapsThreePixelsFurtherLeftAndEndsAtTheRowsEnd) {
    std::string text;
    for (int i = 0; i < 300; ++i) text += "あ";
    Save(3, text);
    Save(4, "あ\xFE\xFEいうえ");
    Open(10);
    const HeadlessDialog::RowImage image = Row(3);
    const auto cells = Cells(text, A, H, image.width);
    ASSERT_GT(cells.size(), 40u);
    std::vector<bool> inked(size_t(image.width) * kRowHeight, false);
    for (const auto& [x, y] : cells) {
        EXPECT_GT(Count(image, C2, x, y, x + A, y + H), 0) << x << ", " << y;
        for (int32_t yy = y; yy < std::min(y + H, kRowHeight); ++yy)
            for (int32_t xx = x; xx < std::min(x + A, image.width); ++xx) inked[size_t(yy) * size_t(image.width) + size_t(xx)] = true;
    }
    // No ink outside the cells of the walk.
    int stray = 0;
    for (int32_t y = H + 10; y < kRowHeight; ++y)
        for (int32_t x = 0; x < image.width; ++x)
            stray += image.PixelAt(x, y) == C2 && !inked[size_t(y) * size_t(image.width) + size_t(x)];
    EXPECT_EQ(stray, 0);
    // The second line's first glyph is the first line's, 3 pixels left and a line down.
    for (int32_t y = H + 10; y < 2 * H + 10; ++y)
        for (int32_t x = 176; x < 176 + A; ++x)
            ASSERT_EQ(image.PixelAt(x, y) == C2, image.PixelAt(x - 3, y + H) == C2) << x << ", " << y;

    // A line-end pair is skipped without a cell of its own.
    const HeadlessDialog::RowImage pairs = Row(4);
    const int32_t top = H + 10;
    EXPECT_GT(Count(pairs, C2, 176, top, 176 + A, top + H), 0);
    EXPECT_GT(Count(pairs, C2, 176 + A, top, 176 + 3 * A, top + H), 0);
    EXPECT_EQ(Count(pairs, C2, 176 + 3 * A, top, pairs.width, kRowHeight), 0);
}

}  // namespace
