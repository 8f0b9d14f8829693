#include <gtest/gtest.h>

#include "archives/PictureMasked.h"
#include "common/ScriptException.h"
#include "tests/pictures/PictureFixtures.h"
#include "tests/support/HeadlessFixture.h"

using namespace fixtures;

TEST(Base233, Numbers) {
    struct Case {
        Bytes bytes;
        uint64_t value;
    } cases[] = {
        {{251, 239}, 0},           {{7, 239}, 7},           {{101, 3, 239}, 800},
        {{251, 233, 239}, 233 * 233}, {{5, 9, 4, 239}, 4 * 233 + 5},  // the last middle digit counts
        {{1, 233, 233, 251, 239}, (233 * 2) * 233 + 1},
    };
    for (const Case& c : cases) {
        size_t pos = 0;
        uint64_t value = 0;
        ASSERT_TRUE(ReadBase233Number(c.bytes.data(), c.bytes.size(), pos, {}, value));
        EXPECT_EQ(value, c.value);
        EXPECT_EQ(pos, c.bytes.size());
    }
    for (uint64_t v : {0ull, 1ull, 232ull, 233ull, 800ull, 54289ull, 123456789ull}) {
        Bytes b = picturewriter::EncodeBase233(v);
        size_t pos = 0;
        uint64_t value = 0;
        ASSERT_TRUE(ReadBase233Number(b.data(), b.size(), pos, {}, value));
        EXPECT_EQ(value, v);
    }
    Bytes unterminated{5, 9, 233};
    size_t pos = 0;
    uint64_t value = 0;
    EXPECT_FALSE(ReadBase233Number(unterminated.data(), unterminated.size(), pos, {}, value));
}

TEST(MaskedPicture, RawBodyIsTheColourPlane) {
    CPicture p = Decode(picturewriter::MaskedEntry(Small(false, false)));
    EXPECT_EQ(p.Width, 3);
    EXPECT_EQ(p.Height, 2);
    EXPECT_EQ(p.Flags, 0);
    EXPECT_EQ(p.ColourBytes, 18);
    EXPECT_EQ(Colour(p, 0, 0), 0x0A141Eu);
    EXPECT_EQ(Colour(p, 2, 1), 0x070809u);
    EXPECT_TRUE(p.OpaqueMask.empty());
}

TEST(MaskedPicture, MasksWithoutAlphaGiveColourOnlyToOpaquePixels) {
    Bytes entry = picturewriter::MaskedEntry(Small(false, true));
    CPicture p;
    int planeA = p.LoadFromMemory(entry.data(), entry.size());
    EXPECT_GT(planeA, 2);
    EXPECT_EQ(p.Flags, 3);
    EXPECT_EQ(p.MaskBytes, 1);
    EXPECT_EQ(p.OpaqueMask[Index(p, 1, 1)], 0);  // the transparent pixel
    EXPECT_EQ(Colour(p, 1, 1), 0u);
    EXPECT_EQ(p.OpaqueMask[Index(p, 0, 0)], 1);
    EXPECT_EQ(Colour(p, 2, 0), 0x46505Au);
    for (uint8_t m : p.PartialMask) EXPECT_EQ(m, 0);
    EXPECT_TRUE(p.AlphaPlane.empty());
}

TEST(MaskedPicture, PartialPixelsTakeColourAndAlpha) {
    CPicture p = Decode(picturewriter::MaskedEntry(Small(true, true)));
    EXPECT_EQ(p.Flags, 7);
    size_t partial = Index(p, 1, 0);  // storage index 4: bit 4 of byte 0
    EXPECT_EQ(partial, 4u);
    EXPECT_EQ(p.PartialMask[partial], 1 << 4);  // the bit's own value
    EXPECT_EQ(p.OpaqueMask[partial], 0);
    EXPECT_EQ(Colour(p, 1, 0), 0x28323Cu);
    EXPECT_EQ(p.AlphaPlane[partial * 3], 128);
    EXPECT_EQ(p.AlphaPlane[partial * 3 + 2], 128);
    EXPECT_EQ(p.AlphaPlane[Index(p, 0, 0) * 3], 0);
    EXPECT_EQ(Colour(p, 1, 1), 0u);  // transparent
    EXPECT_EQ(Colour(p, 0, 1), 0x010203u);
}

TEST(MaskedPicture, APixelSetInBothPlanesIsPartial) {
    // 1 x 1, flags 2, both plane bits set: partial, not opaque, no colour.
    Bytes entry{'a', 0, 1, 239, 1, 239, 3, 239, 1, 239, 2, 239, 251, 239, 251, 239, 1, 1, 9, 9, 9};
    CPicture p = Decode(entry);
    EXPECT_EQ(p.OpaqueMask[0], 0);
    EXPECT_EQ(p.PartialMask[0], 1);
    EXPECT_EQ(Colour(p, 0, 0), 0u);
}

TEST(MaskedPicture, DamagedEntriesThrowAndNeverReadPastTheEnd) {
    Bytes good = picturewriter::MaskedEntry(Small(true, true));
    // Every cut of a good entry is refused or decodes within the entry.
    for (size_t n = 1; n < good.size(); ++n) {
        Bytes cut(good.begin(), good.begin() + long(n));
        CPicture p;
        EXPECT_THROW(p.LoadFromMemory(cut.data(), cut.size()), ScriptException) << n;
    }
    auto entry = [](std::initializer_list<uint64_t> numbers, size_t tail) {
        Bytes out{'a', 0};
        for (uint64_t v : numbers) {
            Bytes b = picturewriter::EncodeBase233(v);
            out.insert(out.end(), b.begin(), b.end());
        }
        out.insert(out.end(), tail, 0xFF);
        return out;
    };
    auto withTail = [](Bytes b, std::initializer_list<uint8_t> tail) {
        b.insert(b.end(), tail);
        return b;
    };
    struct Case {
        const char* what;
        Bytes bytes;
    } cases[] = {
        {"raw body shorter than C", entry({2, 2, 12, 0, 0, 0, 0}, 11)},
        {"C not 3n", entry({2, 2, 9, 0, 0, 0, 0}, 12)},
        {"planes shorter than n / 8", entry({4, 4, 48, 1, 2, 0, 0}, 60)},
        {"planes past the end", entry({2, 2, 12, 1000, 2, 0, 0}, 20)},
        {"alpha list past the end", entry({1, 1, 3, 1, 6, 50000, 0}, 20)},
        {"colour list short", withTail(entry({8, 1, 24, 1, 2, 0, 0}, 0), {0xFF, 0x00, 1, 2, 3, 4, 5})},
        {"alpha list short", withTail(entry({2, 1, 6, 1, 6, 5, 0}, 0), {0x00, 0x03, 1, 2, 3, 4, 5, 6, 7, 8, 9})},
        {"huge size", entry({100000, 100000, 0, 1, 2, 0, 0}, 40)},
    };
    for (const Case& c : cases) {
        CPicture p;
        EXPECT_THROW(p.LoadFromMemory(c.bytes.data(), c.bytes.size()), ScriptException) << c.what;
    }
}

TEST(PngPicture, RgbIsOpaqueWithBothMasksSet) {
    RgbaImage image = Small(false, false);
    CPicture p = Decode(picturewriter::SizedEntry('c', picturewriter::WritePng(image, false)));
    EXPECT_EQ(p.Flags, 3);
    EXPECT_EQ(p.MaskBytes, 6);
    EXPECT_EQ(p.ColourBytes, 18);
    EXPECT_EQ(Colour(p, 0, 0), 0x0A141Eu);
    EXPECT_EQ(Colour(p, 2, 1), 0x070809u);
    for (size_t i = 0; i < 6; ++i) {
        EXPECT_EQ(p.OpaqueMask[i], 1);
        EXPECT_EQ(p.PartialMask[i], 1);
    }
}

TEST(PngPicture, RgbaSplitsColourMasksAndAlpha) {
    CPicture p = Decode(picturewriter::SizedEntry('c', picturewriter::WritePng(Small(true, true), true)));
    EXPECT_EQ(p.Flags, 7);
    EXPECT_EQ(p.AlphaBytes, 18);
    size_t partial = Index(p, 1, 0), clear = Index(p, 1, 1), solid = Index(p, 0, 0);
    EXPECT_EQ(p.PartialMask[partial], 1);
    EXPECT_EQ(p.OpaqueMask[partial], 1);
    EXPECT_EQ(p.AlphaPlane[partial * 3 + 1], 128);
    EXPECT_EQ(p.OpaqueMask[clear], 0);  // alpha 0: not drawn by the masked path
    EXPECT_EQ(p.PartialMask[clear], 1);
    EXPECT_EQ(p.OpaqueMask[solid], 1);  // alpha 255: opaque, not partial
    EXPECT_EQ(p.PartialMask[solid], 0);
    EXPECT_EQ(Colour(p, 1, 1), 0x040506u);
}

TEST(PngPicture, InterlacedAndSixteenBitThroughTheTransforms) {
    RgbaImage image{9, 7, {}};
    for (int i = 0; i < 9 * 7; ++i)
        image.rgba.insert(image.rgba.end(), {uint8_t(i), uint8_t(2 * i), uint8_t(255 - i), 255});
    CPicture interlaced = Decode(picturewriter::SizedEntry('c', picturewriter::WritePng(image, false, true)));
    ASSERT_EQ(interlaced.Width, 9);
    for (int y = 0; y < 7; ++y)
        for (int x = 0; x < 9; ++x) {
            int i = y * 9 + x;
            ASSERT_EQ(Colour(interlaced, x, y), uint32_t(i) << 16 | uint32_t(2 * i) << 8 | uint32_t(255 - i));
        }
    CPicture deep = Decode(picturewriter::SizedEntry('c', picturewriter::WritePng(image, true, false, true)));
    ASSERT_EQ(deep.Width, 9);
    EXPECT_EQ(deep.Flags, 7);
    EXPECT_EQ(Colour(deep, 8, 6), uint32_t(62) << 16 | uint32_t(124) << 8 | uint32_t(255 - 62));
}

TEST(PngPicture, OtherColourTypesLeaveThePictureEmpty) {
    // A 1 x 1 grey PNG (colour type 0).
    const Bytes grey = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A, 0, 0, 0, 0x0D, 'I', 'H', 'D', 'R', 0, 0, 0, 1,
                        0, 0, 0, 1, 8, 0, 0, 0, 0, 0x3A, 0x7E, 0x9B, 0x55, 0, 0, 0, 0x0A, 'I', 'D', 'A', 'T',
                        0x08, 0xD7, 0x63, 0x60, 0x00, 0x00, 0x00, 0x02, 0x00, 0x01, 0xE2, 0x21, 0xBC, 0x33, 0, 0,
                        0, 0, 'I', 'E', 'N', 'D', 0xAE, 0x42, 0x60, 0x82};
    CPicture p;
    p.Width = 5;
    p.LoadFromMemory(picturewriter::SizedEntry('c', grey).data(), grey.size() + 5);
    EXPECT_EQ(p.Width, 5);
    EXPECT_TRUE(p.ColourPlane.empty());
    EXPECT_EQ(p.Flags, 0);
}

TEST(PngPicture, DamagedPngGivesTheDecodeError) {
    Bytes png = picturewriter::WritePng(Small(true, true), true);
    for (size_t n : {size_t(0), size_t(8), size_t(20), png.size() / 2, png.size() - 13}) {
        Bytes cut(png.begin(), png.begin() + long(n));
        CPicture p;
        try {
            p.LoadFromMemory(picturewriter::SizedEntry('c', cut).data(), cut.size() + 5);
            ADD_FAILURE() << "no error for " << n;
        } catch (const ScriptException& e) {
            EXPECT_STRNE(e.Text(), "") << n;
        }
    }
    Bytes truncated(png.begin(), png.begin() + 40);
    try {
        Bytes entry = picturewriter::SizedEntry('c', truncated);
        CPicture().LoadFromMemory(entry.data(), entry.size());
        ADD_FAILURE();
    } catch (const ScriptException& e) {
        EXPECT_STREQ(e.Text(), "png_mem_read_func failed");
    }
    Bytes corrupt = png;
    corrupt[corrupt.size() / 2] ^= 0x55;  // a CRC or inflate error
    Bytes entry = picturewriter::SizedEntry('c', corrupt);
    EXPECT_THROW(CPicture().LoadFromMemory(entry.data(), entry.size()), ScriptException);
}

TEST(PngPicture, LengthMustFitTheEntry) {
    Bytes entry = picturewriter::PngEntry(Small(false, false));
    for (char kind : {'b', 'c'}) {
        Bytes e = entry;
        e[0] = uint8_t(kind);
        e[4] = uint8_t(e[4] + 1);  // one byte more than the entry holds
        EXPECT_THROW(CPicture().LoadFromMemory(e.data(), e.size()), ScriptException) << kind;
        Bytes shortEntry{uint8_t(kind), 0, 0};
        EXPECT_THROW(CPicture().LoadFromMemory(shortEntry.data(), shortEntry.size()), ScriptException);
    }
}

TEST(Picture, UnknownKindDoesNothing) {
    Bytes entry{'z', 1, 2, 3};
    CPicture p;
    EXPECT_EQ(p.LoadFromMemory(entry.data(), entry.size()), 0);
    EXPECT_EQ(p.LoadFromMemory(nullptr, 0), 0);
    EXPECT_TRUE(p.ColourPlane.empty());
}

class PlatformPictureTest : public HeadlessTest {};

TEST_F(PlatformPictureTest, BmpDecodesTo24BitBottomUp) {
    Bytes entry = picturewriter::SizedEntry('b', picturewriter::WriteBmp(Small(false, false)));
    CPicture p;
    EXPECT_EQ(p.LoadFromMemory(entry.data(), entry.size()), 5);
    EXPECT_EQ(p.Width, 3);
    EXPECT_EQ(p.Height, 2);
    EXPECT_EQ(p.Flags, 0);
    EXPECT_EQ(p.ColourPlane.size(), 18u);  // row padding dropped
    EXPECT_EQ(Colour(p, 0, 0), 0x0A141Eu);
    EXPECT_EQ(Colour(p, 2, 1), 0x070809u);
}

TEST_F(PlatformPictureTest, RefusedDataShowsTheLoadErrorAndThrows) {
    backend->moduleFileName = "/games/velamor.exe";
    struct Case {
        Bytes file;
        const char* text;
    } cases[] = {
        {{}, "COM, Picture load errer.[1]"},
        {{'n', 'o', 't', ' ', 'a', ' ', 'p', 'i', 'c', 't', 'u', 'r', 'e'}, "COM, Picture load errer.[2]"},
    };
    for (const Case& c : cases) {
        Bytes entry = picturewriter::SizedEntry('b', c.file);
        try {
            CPicture().LoadFromMemory(entry.data(), entry.size());
            ADD_FAILURE() << c.text;
        } catch (const ScriptException& e) {
            EXPECT_STREQ(e.Text(), c.text);
        }
    }
    ASSERT_EQ(backend->Boxes().size(), 2u);
    EXPECT_EQ(backend->Boxes()[1].text, "COM, Picture load errer.[2]");
    EXPECT_EQ(backend->Boxes()[1].title, "velamor");
    EXPECT_EQ(backend->Boxes()[1].type, platform::MB_OK);
}

TEST_F(PlatformPictureTest, DamagedBmpHeadersAreRefused) {
    Bytes bmp = picturewriter::WriteBmp(Small(false, false));
    auto put32 = [](Bytes& b, size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i) b[at + size_t(i)] = uint8_t(v >> (8 * i));
    };
    std::vector<Bytes> damaged;
    for (auto [at, v] : {std::pair<size_t, uint32_t>{10, 0xFFFFFF00u}, {18, 0x7FFFFFFFu}, {22, 100000u},
                         {14, 0xFFFFFFF0u}, {18, 0}}) {
        Bytes b = bmp;
        put32(b, at, v);
        damaged.push_back(b);
    }
    damaged.push_back(Bytes(bmp.begin(), bmp.end() - 3));
    for (const Bytes& b : damaged) {
        Bytes entry = picturewriter::SizedEntry('b', b);
        EXPECT_THROW(CPicture().LoadFromMemory(entry.data(), entry.size()), ScriptException);
    }
}
