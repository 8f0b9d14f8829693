// Pictures through the whole road: the picture writer and the game-data
// writer store them, LZW::LoadPicture reads, unpacks, decodes and caches.
#include <gtest/gtest.h>

#include <filesystem>

#include "archives/LZW.h"
#include "common/ScriptException.h"
#include "tests/archives/GameFolder.h"
#include "tests/pictures/PictureFixtures.h"

namespace fs = std::filesystem;
using fixtures::Colour;
using picturewriter::RgbaImage;

namespace {

// The 3 x 2 fixture with its top-left red set to tint, so that each
// picture of a folder can be told apart.
RgbaImage Tinted(uint8_t tint, bool withAlpha) {
    RgbaImage image = fixtures::Small(withAlpha, withAlpha);
    image.rgba[0] = tint;
    return image;
}

std::vector<uint8_t> Entry(char kind, const RgbaImage& image) {
    switch (kind) {
        case 'a': return picturewriter::MaskedEntry(image);
        case 'b': return picturewriter::SizedEntry('b', picturewriter::WriteBmp(image));
        default: return picturewriter::PngEntry(image);
    }
}

void AddPicture(GameFolder& game, std::vector<uint8_t> bytes, uint8_t alternate = 0) {
    pack::EntrySource e;
    e.letter = 'b';
    e.bytes = std::move(bytes);
    e.alternate = alternate;
    game.archives.Add(std::move(e));
}

void AddOverride(GameFolder& game, char kind, int32_t target, std::vector<uint8_t> bytes) {
    pack::EntrySource e;
    e.letter = '0';
    e.overrideKind = kind;
    e.overrideTarget = target;
    e.bytes = std::move(bytes);
    game.archives.Add(std::move(e));
}

uint8_t TintOf(const CPicture& p) { return uint8_t(Colour(p, 0, 0) >> 16); }

}  // namespace

TEST(PictureEntries, EveryKindRoundTripsIntoTheCache) {
    struct Case {
        char kind;
        bool withAlpha;
        uint8_t alternate;
        uint8_t flags;
    } cases[] = {{'a', false, 0, 0}, {'a', true, 0, 7}, {'b', false, 0, 0},
                 {'c', false, 0, 3}, {'c', true, 0, 7}, {'c', true, 1, 7}, {'a', true, 1, 7}};
    GameFolder game;
    for (size_t i = 0; i < std::size(cases); ++i)
        AddPicture(game, Entry(cases[i].kind, Tinted(uint8_t(100 + i), cases[i].withAlpha)), cases[i].alternate);
    game.Write();
    EXPECT_GT(fs::file_size(game.File("dPia.dat")), 0u);

    LZW lzw;
    lzw.OpenArchives(game.Dir());
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(testing::Message() << "picture " << i << " kind " << cases[i].kind);
        int n = int(i);
        ASSERT_EQ(lzw.LoadPicture(n, 10, 20), 1);
        PicturePtr p = lzw.GetPicture(n);
        ASSERT_TRUE(p);
        EXPECT_EQ(p->Number, n);
        EXPECT_EQ(p->UseCount, 1);
        EXPECT_EQ(p->Width, 3);
        EXPECT_EQ(p->Height, 2);
        EXPECT_EQ(p->Flags, cases[i].flags);
        EXPECT_EQ(TintOf(*p), 100 + i);  // read from its own data file
        EXPECT_EQ(Colour(*p, 2, 1), 0x070809u);
        // A second load shares the cached picture.
        EXPECT_EQ(lzw.LoadPicture(n, 30, 40), 0);
        EXPECT_EQ(lzw.GetPicture(n), p);
        EXPECT_EQ(p->UseCount, 2);
        EXPECT_EQ(p->Rect.left, 30);
        EXPECT_EQ(p->Rect.bottom, 42);
    }
    EXPECT_EQ(lzw.LoadPicture(int(std::size(cases)), 0, 0), 0);
    EXPECT_EQ(lzw.LoadPicture(-1, 0, 0), 0);
}

// Only overrides of kind 'b' for the picture's number apply, and of those
// the last one in the override index.
TEST(PictureEntries, TheLastMatchingOverrideIsReadFromTheOverrideFile) {
    GameFolder game;
    AddPicture(game, Entry('c', Tinted(10, false)));
    AddPicture(game, Entry('c', Tinted(11, false)));
    AddOverride(game, 'b', 1, Entry('a', Tinted(20, true)));
    AddOverride(game, 'j', 0, Entry('c', Tinted(21, false)));
    AddOverride(game, 'b', 1, Entry('c', Tinted(22, true)));
    AddOverride(game, 'b', 7, Entry('c', Tinted(23, false)));
    game.Write();

    LZW lzw;
    lzw.OpenArchives(game.Dir());
    ASSERT_TRUE(lzw.OverridesOpen());
    ASSERT_EQ(lzw.LoadPicture(0, 0, 0), 1);
    ASSERT_EQ(lzw.LoadPicture(1, 0, 0), 1);
    EXPECT_EQ(TintOf(*lzw.GetPicture(0)), 10);
    EXPECT_EQ(TintOf(*lzw.GetPicture(1)), 22);
    EXPECT_EQ(lzw.GetPicture(1)->Flags, 7);
}

TEST(PictureEntries, SeenFlagsMarkPicturesBelowBVWhenRead) {
    GameFolder game;
    game.system.definitions.push_back({"BV:", 2});
    for (uint8_t i = 0; i < 3; ++i) AddPicture(game, Entry('c', Tinted(i, false)));
    game.Write();

    LZW lzw;
    lzw.OpenArchives(game.Dir());
    using Flags = std::map<int32_t, int32_t>;
    EXPECT_EQ(lzw.FlagVariables, (Flags{{0, 0}, {1, 0}}));
    lzw.LoadPicture(1, 0, 0);  // BV - 1
    EXPECT_EQ(lzw.FlagVariables, (Flags{{0, 0}, {1, 1}}));
    lzw.LoadPicture(2, 0, 0);  // BV: no flag
    lzw.LoadPicture(5, 0, 0);  // no such picture
    EXPECT_EQ(lzw.FlagVariables, (Flags{{0, 0}, {1, 1}}));
    // A flag the script cleared stays clear while the picture is cached.
    lzw.FlagVariables[1] = 0;
    EXPECT_EQ(lzw.LoadPicture(1, 0, 0), 0);
    EXPECT_EQ(lzw.FlagVariables[1], 0);
    lzw.LoadPicture(0, 0, 0);
    EXPECT_EQ(lzw.FlagVariables[0], 1);
}

TEST(PictureEntries, DamagedEntriesLoadNothing) {
    GameFolder game;
    game.system.definitions.push_back({"BV:", 8});
    AddPicture(game, Entry('c', Tinted(1, false)));
    std::vector<uint8_t> badPng = Entry('c', Tinted(2, false));
    for (size_t i = 20; i < badPng.size(); ++i) badPng[i] ^= 0x5A;
    AddPicture(game, badPng);
    AddPicture(game, {'b', 0, 0, 0, 4, 'j', 'u', 'n', 'k'});
    AddPicture(game, Entry('c', Tinted(3, false)));
    game.Write();
    LZW lzw;
    lzw.OpenArchives(game.Dir());
    // The last picture's bytes run past the end of the data file, cut while
    // the game runs (start-up refuses a file that is short already).
    fs::resize_file(game.File("dPi.dat"), fs::file_size(game.File("dPi.dat")) - 10);
    EXPECT_THROW(lzw.LoadPicture(1, 0, 0), ScriptException);
    EXPECT_FALSE(lzw.Pictures().Find(1));
    EXPECT_THROW(lzw.LoadPicture(2, 0, 0), ScriptException);
    EXPECT_FALSE(lzw.Pictures().Find(2));
    EXPECT_EQ(lzw.LoadPicture(3, 0, 0), 0);
    EXPECT_FALSE(lzw.Pictures().Find(3));
    EXPECT_EQ(lzw.FlagVariables[3], 0);
    // The archive stays usable.
    EXPECT_EQ(lzw.LoadPicture(0, 0, 0), 1);
    EXPECT_EQ(TintOf(*lzw.GetPicture(0)), 1);
}
