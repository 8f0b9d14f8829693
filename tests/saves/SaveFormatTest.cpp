/*
 * Checks the byte formats of a save without running the engine: the framing of the whole image,
 * the text shown for a slot, the engine block, the time stamp and the style record of the save
 * list. Expected bytes are mostly spelled out by hand with Ints and Counted, so an encoder and a
 * decoder that share a mistake do not pass by agreeing with each other. The damaged inputs show
 * where the line lies between refusing data and taking what is there.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

#include "saves/EngineBlock.h"
#include "saves/SaveImageLayout.h"
#include "saves/SaveSlotList.h"
#include "saves/SaveText.h"
#include "tests/saves/SaveBytes.h"

using namespace savebytes;

namespace {

// The blocks have several lengths and two are empty, so a wrong step from one block to the next
// shifts the offsets that follow.
const std::string kBlocks[9] = {Counted("[stamp]"), "s", "tw", "", "p", "px", "", "q", "draw"};

// The spans in the layout are offsets and sizes, not pointers, so they stay usable with any copy
// of the image. A caller that expects a refusal looks at ok alone.
SaveImageLayout Parse(const std::string& image, bool* ok = nullptr) {
    SaveImageLayout layout;
    bool parsed = ParseSaveImageLayout(reinterpret_cast<const uint8_t*>(image.data()), image.size(), layout);
    if (ok) *ok = parsed;
    return layout;
}

}  // namespace

TEST(SaveImageFraming, EveryFieldIsFoundWhereTheLayoutPutsIt) {
    const std::string image = Image(7, "RGBrgb", "Title", "text", kBlocks);
    bool ok = false;
    const SaveImageLayout l = Parse(image, &ok);
    ASSERT_TRUE(ok);
    EXPECT_EQ(l.Version, 7);
    // version 4, thumbnail 4 + 6, title 4 + 5, text 4 + 4
    EXPECT_EQ(l.Thumbnail.At, 8u);
    EXPECT_EQ(l.Thumbnail.Size, 6u);
    EXPECT_EQ(l.Title.At, 18u);
    EXPECT_EQ(l.Text.At, 27u);
    // The first block's count stands here, after 4 + 10 + 9 + 8 bytes. Its own bytes start at 35
    // and are 11 long, so the next count is at 46.
    size_t at = 31;
    for (int i = 0; i < 9; ++i) {
        EXPECT_EQ(l.Blocks[size_t(i)].At, at + 4) << i;
        EXPECT_EQ(l.Blocks[size_t(i)].Size, kBlocks[i].size()) << i;
        at += 4 + kBlocks[i].size();
    }
    // The blocks have to end exactly where the image does, here at 89.
    EXPECT_EQ(at, image.size());
}

TEST(SaveImageFraming, CutAndDamagedImagesAreRefused) {
    const std::string image = Image(7, "RGB", "T", "x", kBlocks);
    // Tries each shorter length, from no bytes at all to one byte short, so cuts inside counts,
    // inside contents and between fields are all covered.
    for (size_t n = 0; n < image.size(); ++n) {
        bool ok = true;
        Parse(image.substr(0, n), &ok);
        EXPECT_FALSE(ok) << "cut at " << n;
    }
    struct Case {
        const char* what;
        std::string image;
    } cases[] = {
        {"negative thumbnail", Ints({7, -1})},
        {"title of 1024 bytes", Ints({7, 0}) + Counted(std::string(1024, 'a')) + Counted("")},
        {"text of 1025 bytes", Ints({7, 0, 0}) + Counted(std::string(1025, 'a'))},
        {"block beyond the file", Ints({7, 0, 0, 0, 100}) + "short"},
    };
    for (const Case& c : cases) {
        bool ok = true;
        Parse(c.image, &ok);
        EXPECT_FALSE(ok) << c.what;
    }
    // The longest title and text the layout allows.
    std::string longest = Ints({7, 0}) + Counted(std::string(1023, 'a')) + Counted(std::string(1024, 'b'));
    // Nine empty blocks make the image complete, so only the lengths are on trial: a title may
    // have 1023 bytes and a text 1024.
    for (int i = 0; i < 9; ++i) longest += Counted("");
    bool ok = false;
    Parse(longest, &ok);
    EXPECT_TRUE(ok);
}

TEST(SaveText, PageTextKeepsBaseTextAndLineEndsAndIsCutAt1024Bytes) {
    const std::string ruby = "\xFF\xFF\x02" "\x82\xA9\x82\xC8" "\x01";  // ruby of two characters over one
    // The page with the zero byte is given its length of 4, as a plain literal would stop at the
    // zero. Its first pair leaves the lone 0x82, and reading goes on with the next pair.
    struct Case {
        const char* what;
        std::string page, expected;
    } cases[] = {
        {"empty", "", ""},
        {"plain with a line end", "\x88\xA4\xFE\xFE\x89\xBD", "\x88\xA4\xFE\xFE\x89\xBD"},
        {"ruby gives its base", "\x82\xA0" + ruby + "\x8A\xBF\x82\xA2", "\x82\xA0\x8A\xBF\x82\xA2"},
        {"a zero byte ends a pair", std::string("\x82\x00\x82\xA0", 4), "\x82\x82\xA0"},
    };
    // In the ruby case the eight bytes of the ruby run vanish and the character it stands over
    // stays.
    for (const Case& c : cases) EXPECT_EQ(SaveTextFromPage(c.page), c.expected) << c.what;

    // 513 two-byte characters: the cut falls inside the last one.
    std::string page;
    for (int i = 0; i < 513; ++i) page += "\x82\xA0";
    const std::string text = SaveTextFromPage(page);
    // The page has 1026 bytes, so the limit keeps 512 pairs and drops the last one.
    ASSERT_EQ(text.size(), 1024u);
    EXPECT_EQ(text, page.substr(0, 1024));
}

// Each option is set in its own pair of brackets after a heading, and one line end closes the
// list. The 300 options would take 10 + 300 * 6 + 2 = 1812 bytes, well over the limit.
TEST(SaveText, AnOpenChoiceListsItsOptionsWithoutLineEnds) {
    // Ａ, Ｂ with a line end inside, Ｃ with the single 0xFE that ends a choice line.
    const std::string text = SaveTextFromChoices({"\x82\x60", "\x82\x61\xFE\xFE\x82\x61", "\x82\x62\xFE"});
    EXPECT_EQ(text, "\x81\x73\x91\x49\x91\xF0\x8E\x88\x81\x74"  // 《選択肢》
                    "\x81\x75\x82\x60\x81\x76"
                    "\x81\x75\x82\x61\x82\x61\x81\x76"
                    "\x81\x75\x82\x62\x81\x76"
                    "\xFE\xFE");
    // Many options are cut at 1024 bytes like a page.
    EXPECT_EQ(SaveTextFromChoices(std::vector<std::string>(300, "\x82\x60")).size(), 1024u);
}

namespace {

// A block with a little of most kinds of content, small enough that the next test can write out
// its bytes. Keep the two in step when changing a value.
EngineBlockData SmallBlock() {
    EngineBlockData d;
    d.TimeStamp = "[01:02 2026,03/04]";
    d.WorkingKey = 7;
    d.WorkingText = "ab";
    d.WorkingReadPos = 3;
    d.Frames = {{2, 5, 6, 1, 1, {{1, 9}}}};
    d.NormalVariables = {{0, 4}, {3, -1}};
    d.LocalCount = 1;
    d.LocalVariables = {{1, 9}};
    // The numbers 1 and 2 do not reach the bytes. Each array is written as its count of pairs and
    // the pairs, here 1, 0, 5 and then 0, so the order alone tells them apart.
    d.Arrays = {{1, {{0, 5}}}, {2, {}}};
    d.Mode = 1;
    d.Scene = 2;
    d.LineFinished = 1;
    d.LineIndex = 8;
    d.Pictures = {{3, 10, 20, 2}};
    d.ClickMapFlag = 1;  // set while no map is active: -1, -1, -1
    d.TextLayout = 1;
    // Rising values make a shifted or swapped slot visible.
    for (int i = 0; i < 10; ++i) d.NumberSlots[i] = i + 1;
    return d;
}

}  // namespace

TEST(EngineBlock, FieldsFollowTheLayoutInOrder) {
    // Texts and the group of eight ints are counted in bytes, so that group has 32 in front of it.
    // Frames, variables and pictures are counted in records: 2, 0, 4, 3, -1 is two pairs.
    const std::string expected = Counted("[01:02 2026,03/04]") + Ints({7}) + Counted("ab") + Counted("") +
                                 Ints({3,                        // read position
                                       1, 2, 5, 6, 1, 1, 1, 1, 9,  // one frame with its one local
                                       0,                        // open blocks
                                       2, 0, 4, 3, -1,           // normal variables
                                       1, 1, 1, 9,               // local count, locals
                                       1, 0, 5, 0,               // arrays 1 and 2
                                       0, 1, 2, 0, 1, 8,         // animations .. line index
                                       1, 3, 10, 20, 2,          // pictures
                                       1, -1, -1, -1}) +         // map flag, no map
                                 Counted(Ints({-1, -1, 0, 0, -1, 0, -1, -1})) +
                                 Ints({1, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10});
    EXPECT_EQ(EncodeEngineBlock(SmallBlock()), expected);
}

TEST(EngineBlock, ReadsBackAndACutBlockKeepsWhatItLacks) {
    const std::string bytes = EncodeEngineBlock(SmallBlock());
    // The bytes do not say how many arrays there are, so the decoder is told through the shape: 3
    // goes with the arrays 1 and 2. The function answers -1 for each map number, meaning the game
    // has no such map.
    const EngineBlockShape shape{3, [](int32_t) { return -1; }};
    auto decode = [&](size_t n, EngineBlockData& d) {
        return DecodeEngineBlock(reinterpret_cast<const uint8_t*>(bytes.data()), n, shape, d);
    };
    EngineBlockData whole;
    ASSERT_TRUE(decode(bytes.size(), whole));
    EXPECT_EQ(whole.WorkingText, "ab");
    ASSERT_EQ(whole.Frames.size(), 1u);
    EXPECT_EQ(whole.Frames[0].Locals, (IntPairs{{1, 9}}));
    EXPECT_EQ(whole.NormalVariables, (IntPairs{{0, 4}, {3, -1}}));
    EXPECT_EQ(whole.Scene, 2);
    EXPECT_EQ(whole.LineIndex, 8);
    EXPECT_EQ(whole.NumberSlots[9], 10);
    // Writing the block again covers the fields not compared one by one above.
    EXPECT_EQ(EncodeEngineBlock(whole), bytes);

    // Cut after the scene: the line index and what follows keep the old values.
    EngineBlockData cut;
    // Values unlike the block's own 8 and 1 show whether the decoder leaves these fields alone.
    cut.LineIndex = 77;
    cut.NumberSlots[0] = 55;
    // The ints 0, 1, 2 are the empty animation list, the mode and the scene; 12 bytes further on
    // the scene has just ended.
    const size_t sceneEnd = bytes.find(Ints({0, 1, 2})) + 12;
    // A block that simply ends early is accepted, unlike an image that is cut.
    ASSERT_TRUE(decode(sceneEnd, cut));
    EXPECT_EQ(cut.Scene, 2);
    EXPECT_EQ(cut.LineIndex, 77);
    EXPECT_EQ(cut.NumberSlots[0], 55);
}

TEST(EngineBlock, DamagedBlocksAreRefused) {
    const EngineBlockShape noMaps{1, [](int32_t) { return -1; }};
    auto refused = [&](const std::string& bytes) {
        EngineBlockData d;
        return !DecodeEngineBlock(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), noMaps, d);
    };
    EXPECT_TRUE(refused(Counted("") + Ints({0}) + Counted(std::string(1025, 'x'))));  // longer than a line
    // After the stamp, the key, two empty texts and the read position comes a frame count of -3,
    // which no list can have.
    EXPECT_TRUE(refused(Counted("") + Ints({0}) + Counted("") + Counted("") + Ints({0, -3})));  // frames
    EngineBlockData withMap = SmallBlock();
    // Without arrays the block fits the shape of 1 used here, so the map number is the only thing
    // left to object to.
    withMap.Arrays.clear();
    withMap.MapNumber = 4;
    withMap.ResultVariable = 2;
    withMap.EnabledOnly = 0;
    EXPECT_TRUE(refused(EncodeEngineBlock(withMap)));  // a map this game lacks
    // A huge count takes only the records present.
    EngineBlockData d;
    // A frame takes at least six ints and only three follow the count, so not one is complete. The
    // block is accepted with no frames, and the list is not sized by the million it claims.
    const std::string huge = Counted("") + Ints({0}) + Counted("") + Counted("") + Ints({0, 1000000, 1, 2, 3});
    ASSERT_TRUE(DecodeEngineBlock(reinterpret_cast<const uint8_t*>(huge.data()), huge.size(), noMaps, d));
    EXPECT_TRUE(d.Frames.empty());
}

TEST(EngineBlock, TimeStampIsHourMinuteYearMonthDay) {
    const char* old = std::getenv("TZ");
    // Copied before setenv, which may make the pointer from getenv invalid.
    const std::string kept = old ? old : "";
    // The stamp is in local time, so the zone is fixed to get the same text on each machine.
    setenv("TZ", "UTC", 1);
    tzset();
    EXPECT_EQ(SaveTimeStamp(1797657780), "[05:23 2026,12/19]");  // 2026-12-19 05:23 UTC
    // 946684800 is midnight at the start of 2000 in UTC; the result shows that single digits get a
    // leading zero.
    EXPECT_EQ(SaveTimeStamp(946684800 + 3600 * 9 + 60 * 7), "[09:07 2000,01/01]");
    // The zone belongs to the whole process, so it is put back for the tests that run later.
    if (old) setenv("TZ", kept.c_str(), 1);
    else unsetenv("TZ");
    tzset();
}

// A number is its high byte times 254 plus its low byte, with 0xFF counting 0 and the high byte
// signed: FE 02 gives -2 * 254 + 2 = -506. Records with zero bytes are given their length, as a
// literal would end at the first zero.
TEST(SaveListStyle, RecordsReadAsTheirTextPictureAndColours) {
    struct Case {
        const char* what;
        std::string record;
        std::string emptyText;
        int32_t picture;
        uint32_t c1, c5;
    } cases[] = {
        // C1 = (1, 2, 3); C5 = red 254 + 3 -> 1 (mod 256), green 0, blue 255 -> 0xFF counts 0
        {"values", std::string("NO DATA\xC9\x00\x05", 10) + std::string("\x00\x01\x00\x02\x00\x03", 6) +
                       std::string(18, '\xFF') + std::string("\x01\x03\x00\x00\xFF\xFF", 6),
         "NO DATA", 5, 0x030201, 0x000001},
        {"all 0xFF", "x\xC9" + std::string(32, '\xFF'), "x", 0, 0, 0},
        {"negative high byte", std::string("\xC9\xFE\x02", 3), "", -2 * 254 + 2, 0, 0},
        {"no separator", "only text", "only text", 0, 0, 0},
        {"cut after the picture", std::string("a\xC9\x00\x01\x00\x07", 6), "a", 1, 0x07, 0},
    };
    for (const Case& c : cases) {
        SaveSlotList list;
        list.ReadStyle(c.record);
        EXPECT_EQ(list.EmptySlotText, c.emptyText) << c.what;
        EXPECT_EQ(list.BackgroundPicture, c.picture) << c.what;
        // Red is in the lowest byte, so (1, 2, 3) becomes 0x030201. A component the record lacks
        // is 0, which is why the cut record still gives 0x07.
        EXPECT_EQ(list.Colours[0], c.c1) << c.what;
        EXPECT_EQ(list.Colours[4], c.c5) << c.what;
        // Reading a style also makes room for a hundred thumbnails, even when the record has no
        // separator.
        EXPECT_EQ(list.Thumbnails.size(), 100u) << c.what;
    }
}
