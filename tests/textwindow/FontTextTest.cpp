/*
 * Checks how the platform lists fonts, creates them and draws text, using a small bitmap in
 * memory. Text is drawn through Bitmap::Target and read back through Bitmap::Pixel. The IPA fonts
 * must be available for these tests to pass.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "platform/FontText.h"

namespace {

// Differs from all three ink channels, so ink and background cannot be confused.
constexpr uint8_t kBack = 0x37;
constexpr uint32_t kInk = 0x00123456;  // red 0x56, green 0x34, blue 0x12

struct Bitmap {
    Bitmap(int32_t w, int32_t h) : width(w), height(h), bits(size_t(w) * 3 * size_t(h), kBack) {}
    // The target points into bits, so it must not outlive the bitmap; rows are packed without
    // padding.
    platform::TextTarget Target() { return {bits.data(), width, height, width * 3}; }
    // Screen row y (top-down).
    const uint8_t* Pixel(int32_t x, int32_t y) const {
        // Turns a top-down row into the bottom-up storage: in a 64 x 48 bitmap, Pixel(10, 8) is at
        // byte (47 - 8) * 192 + 30 = 7518.
        return bits.data() + size_t(height - 1 - y) * size_t(width) * 3 + size_t(x) * 3;
    }
    int32_t width, height;
    std::vector<uint8_t> bits;
};

std::vector<std::string> Names(const std::vector<platform::FontFace>& faces) {
    std::vector<std::string> names;
    for (const auto& f : faces) names.push_back(f.faceName);
    return names;
}

}  // namespace

TEST(FontText, ListsTheIpaFontsUnderTheirJapaneseNamesInAStableOrder) {
    const auto faces = platform::EnumerateFonts();
    const auto names = Names(faces);
    EXPECT_NE(std::find(names.begin(), names.end(), std::string("IPAゴシック")), names.end());
    EXPECT_NE(std::find(names.begin(), names.end(), std::string("IPA明朝")), names.end());
    EXPECT_TRUE(std::is_sorted(names.begin(), names.end()));
    // Comparing neighbours is enough to find duplicates because the list is sorted.
    EXPECT_EQ(std::adjacent_find(names.begin(), names.end()), names.end()) << "one entry per family";
    EXPECT_EQ(Names(platform::EnumerateFonts()), names);
    for (const auto& f : faces) {
        EXPECT_EQ(f.fontType, platform::TRUETYPE_FONTTYPE);
        EXPECT_EQ(f.charSet, platform::SHIFTJIS_CHARSET);
        EXPECT_EQ(f.fullName, f.faceName);
    }
    EXPECT_GE(platform::EnumerateScalableFonts().size(), faces.size());
}

TEST(FontText, UnknownFaceOrHeightCreatesNoFont) {
    EXPECT_EQ(platform::CreateFont({24, 0, platform::SHIFTJIS_CHARSET, "No Such Face"}), nullptr);
    EXPECT_EQ(platform::CreateFont({0, 0, platform::SHIFTJIS_CHARSET, "IPAゴシック"}), nullptr);
}

TEST(FontText, DrawsAliasedInkInsideTheCellAndClips) {
    auto font = platform::CreateFont({24, 0, platform::SHIFTJIS_CHARSET, "IPAゴシック"});
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(font->Height(), 24);
    Bitmap bmp(64, 48);
    font->TextOut(bmp.Target(), 10, 8, "あ", kInk);
    int ink = 0;
    for (int32_t y = 0; y < bmp.height; ++y)
        for (int32_t x = 0; x < bmp.width; ++x) {
            const uint8_t* p = bmp.Pixel(x, y);
            const bool isInk = p[0] == 0x12 && p[1] == 0x34 && p[2] == 0x56;
            const bool isBack = p[0] == kBack && p[1] == kBack && p[2] == kBack;
            // A blend of ink and background would mean smoothed edges.
            ASSERT_TRUE(isInk || isBack) << "mixed pixel at " << x << "," << y;
            if (!isInk) continue;
            ++ink;
            EXPECT_TRUE(y >= 8 && y < 8 + 24 && x >= 10 && x < 10 + 24) << x << "," << y;
        }
    // The loop above also passes on an empty bitmap, so some ink is required.
    EXPECT_GT(ink, 20);

    // The NEC row converts (circled one), an unassigned pair draws nothing,
    // and offsets past every edge are clipped.
    Bitmap nec(32, 32);
    font->TextOut(nec.Target(), 0, 0, "\x87\x40", kInk);
    // A fresh bitmap holds background alone and serves as the blank reference.
    EXPECT_NE(nec.bits, Bitmap(32, 32).bits);
    Bitmap none(32, 32);
    font->TextOut(none.Target(), 0, 0, "\x85\x40", kInk);
    EXPECT_EQ(none.bits, Bitmap(32, 32).bits);
    // The first two offsets cut the 24-pixel character at a corner; at x = -30 and y = 40 it lies
    // wholly outside.
    for (auto [x, y] : {std::pair{-12, -12}, {20, 20}, {-30, 0}, {0, 40}}) font->TextOut(none.Target(), x, y, "漢", kInk);
}
