/*
 * Checks how scrambled message bytes are read back as two-byte pairs, how a ruby group is
 * recognised among them, and how character lists are cut out of text and searched. MessageRecord
 * does the reverse of MessageText::Of: it scrambles plain bytes into a record, and the tests read
 * them back through Of. The list tests need no record, because CharLists works on strings.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "textwindow/CharLists.h"
#include "textwindow/MessageCodes.h"

namespace {

// An 'S' record holding the plain bytes scrambled with key.
ScriptRecord MessageRecord(const std::vector<uint8_t>& plain, uint8_t key) {
    ScriptRecord record;
    record.text[0] = 'S';
    // XOR undoes itself, so the same key restores the byte: 0x82 with key 0x5A is stored as 0xD8.
    // The text starts at index 1, behind the tag, and Length counts the tag as well, so five plain
    // bytes give Length 6 and a text with n = 5.
    for (size_t i = 0; i < plain.size(); ++i) record.text[i + 1] = char(plain[i] ^ key);
    record.Length = int32_t(plain.size()) + 1;
    record.Key = key;
    return record;
}

}  // namespace

TEST(MessageText, UnscramblesEachByteWithTheKeyAndFindsTheLastPair) {
    for (uint8_t key : {uint8_t(0), uint8_t(0x5A)}) {
        ScriptRecord rec = MessageRecord({0x82, 0xA0, 0x82, 0xA2, 0x41}, key);
        MessageText text = MessageText::Of(rec);
        EXPECT_EQ(text.n, 5);
        EXPECT_EQ(text.PairAt(0), 0x82A0u);
        EXPECT_EQ(text.PairAt(2), 0x82A2u);
        EXPECT_FALSE(text.IsLastPair(0));
        EXPECT_TRUE(text.IsLastPair(2)) << "the single byte after the last pair is never shown";
        EXPECT_EQ(text.At(5), 0) << "past the end reads nothing";
    }
}

TEST(RubyGroup, TakenOnlyWhenWellFormedAndWhole) {
    // ruby r=2 (two pairs), base b=1 (one pair), then one more character.
    const std::vector<uint8_t> good = {0xFF, 0xFF, 2, 0x82, 0xA9, 0x82, 0xF1, 1, 0x8A, 0xBF, 0x82, 0xA0};
    RubyGroup g;
    // The marker takes bytes 0 and 1, the ruby count byte 2, the ruby bytes 3 to 6, the base count
    // byte 7 and the base bytes 8 and 9. The group therefore ends at 10, and the last pair stays
    // outside it.
    ASSERT_TRUE(ReadRubyGroup(MessageText::Of(MessageRecord(good, 0x33)), 0, g));
    EXPECT_EQ(g.r, 2);
    EXPECT_EQ(g.b, 1);
    EXPECT_EQ(g.rubyOffset, 3);
    EXPECT_EQ(g.baseOffset, 8);
    EXPECT_EQ(g.end, 10) << "4 + 2r + 2b bytes";

    ASSERT_TRUE(ReadRubyGroup(MessageText::Of(MessageRecord({0xFF, 0xFF, 1, 0x82, 0xA0, 0}, 0)), 0, g));
    EXPECT_EQ(g.b, 0) << "a group with no base characters";
    EXPECT_EQ(g.end, 6);

    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
    } rejected[] = {
        {"no ruby characters", {0xFF, 0xFF, 0, 1, 0x82, 0xA0}},
        {"ruby runs past the line", {0xFF, 0xFF, 3, 0x82, 0xA0, 0x82}},
        {"base count missing", {0xFF, 0xFF, 1, 0x82, 0xA0}},
        {"base runs past the line", {0xFF, 0xFF, 1, 0x82, 0xA0, 2, 0x82, 0xA0}},
        {"ruby count above 127", {0xFF, 0xFF, 200, 0x82, 0xA0, 0}},
        {"not a marker", {0xFF, 0xFE, 1, 0x82, 0xA0, 0}},
        {"marker is the last pair", {0xFF, 0xFF}},
    };
    for (const Case& c : rejected)
        EXPECT_FALSE(ReadRubyGroup(MessageText::Of(MessageRecord(c.bytes, 0x11)), 0, g)) << c.what;
}

TEST(PageText, EitherByteFEEndsALine) {
    EXPECT_TRUE(EndsPageLine(0xFE, 0xFE));
    EXPECT_TRUE(EndsPageLine(0x82, 0xFE));
    EXPECT_TRUE(EndsPageLine(0xFE, 0x40));
    EXPECT_FALSE(EndsPageLine(0x82, 0xA0));
}

TEST(CharLists, ParsesAfterTheKeySkippingLineEnds) {
    struct Case {
        const char* record;
        const char* key;
        const char* list;
    } cases[] = {
        {"xxAH:\x81\x41\x81\x42", "AH:", "\x81\x41\x81\x42"},
        {"AH:\x81\x41\r\xFE\x81\x42", "AH:", "\x81\x41\x81\x42"},  // a pair ending in 0xFE is dropped
        {"AH:\x81\x41!", "AH:", "\x81\x41!"},                    // odd tail: only the first byte
        {"AH:", "AH:", ""},
        {"\x81\x41\x81\x42", "AH:", ""},  // no key: empty list
        {"WC:\x81\x42WC:\x81\x41", "WC:", "\x81\x42WC:\x81\x41"},
    };
    for (const Case& c : cases) EXPECT_EQ(CharLists::ParseList(c.record, c.key), c.list) << c.record;
    // The explicit length of 8 carries the embedded zero into the view. Built from the bare
    // literal, the view would hold five bytes and the cut would go untested.
    EXPECT_EQ(CharLists::ParseList(std::string_view("AH:\x81\x41\0\x81\x42", 8), "AH:"), "\x81\x41")
        << "the record ends at its first zero byte";
}

TEST(CharLists, LookupIsASubstringSearch) {
    CharLists lists;
    lists.Parse("AH:\x81\x41\x81\x42", "AL:\x81\x5B", "WC:\x81\x42");
    EXPECT_EQ(lists.BreakClassOf(0x81, 0x41), 1);
    EXPECT_EQ(lists.BreakClassOf(0x81, 0x5B), 2);
    EXPECT_EQ(lists.BreakClassOf(0x82, 0xA0), 0);
    EXPECT_EQ(lists.BreakClassOf(0x41, 0x81), 1) << "straddles two list characters";
    EXPECT_TRUE(lists.IsWaitChar(0x81, 0x42));
    EXPECT_FALSE(lists.IsWaitChar(0x81, 0x41));
    // 0x81 occurs in both break lists, so this also fixes which one wins when both match: the
    // second, with class 2.
    EXPECT_EQ(lists.BreakClassOf(0x81, 0), 2) << "a lone lead byte is a one-byte string";

    // A pair whose first byte is 0 is the empty string.
    CharLists empty;
    EXPECT_EQ(empty.BreakClassOf(0, 0x41), 2);
    // An empty wait list matches nothing, whereas the break lookup above still finds the empty
    // string in an empty list and answers 2.
    EXPECT_FALSE(empty.IsWaitChar(0, 0x41));
    EXPECT_TRUE(lists.IsWaitChar(0, 0x41));
}
