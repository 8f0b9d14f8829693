/*
 * Tests the system file from its definitions text up to the whole file. The text is parsed alone
 * first, then written and read back for all keys; after that, complete files from WriteSystemFile
 * go through systemfile::Parse, which fills a record list and two map buffers. Damaged files are
 * made by altering or cutting a good one, so each differs from a valid file in one known way.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "archives/SystemDefinitions.h"
#include "archives/SystemFile.h"
#include "tools/packlib/ArchiveWriter.h"
#include "tools/packlib/SystemFileWriter.h"

namespace {
SystemDefinitions ParseText(const std::string& text) {
    SystemDefinitions d;
    d.Parse(reinterpret_cast<const uint8_t*>(text.data()), text.size());
    return d;
}
const std::string kEnd = "\xC9";
}  // namespace

TEST(SystemDefinitions, ItemsAndValues) {
    // Value bytes add up: C8 C8 C8 28 is 3 * 200 + 40 = 640, and in 64 FA 1E the 250 discards the
    // 100 before 30 is added. A key without value bytes yields -1, unlike an absent key, which
    // yields 0.
    struct Case {
        const char* what;
        std::string text;
        const char* key;
        int32_t value;
    } cases[] = {
        {"bytes up to 200 add", "#W:\xC8\xC8\xC8\x28" + kEnd, "W:", 640},
        {"250 sets 0", "#W:\x64\xFA\x1E" + kEnd, "W:", 30},
        {"no value bytes", "#GV:" + kEnd, "GV:", -1},
        {"a key given twice sums", "#NV:\x0A" + kEnd + "NV:\x05" + kEnd, "NV:", 15},
        {"a last item without 0xC9 is lost", "#H:\x10" + kEnd + "W:\x05", "W:", 0},
        {"byte 0 is never part of an item", "W:\x05" + kEnd, "W:", 0},
        {"other bytes are ignored", "#BV:\x05\xCA\xFF\x03" + kEnd, "BV:", 8},
        {"an unknown key is ignored", "#ZZ:\x05" + kEnd + "US:\x07" + kEnd, "US:", 7},
        {"the first key the item begins with", "#S:\x02" + kEnd, "S:", 2},
    };
    for (const Case& c : cases) EXPECT_EQ(ParseText(c.text).Get(c.key), c.value) << c.what;
    // "S:" is also the tail of "US:", so a key must match at the item's start and not merely
    // somewhere in it.
    EXPECT_EQ(ParseText("#S:\x02" + kEnd).US, 0);
    EXPECT_EQ(std::size(SystemDefinitions::Keys), 45u);
}

TEST(SystemDefinitions, WriterRoundTripsEveryKey) {
    std::vector<std::pair<std::string, int32_t>> defs;
    int32_t v = 0;
    // The values run -1, 96, 193, 290 and so on: all differ, so mixed-up keys show. The first
    // needs an item without value bytes, and those above 200 need several.
    for (const auto& key : SystemDefinitions::Keys) defs.emplace_back(key.text, v++ * 97 - 1);
    SystemDefinitions d = ParseText(pack::DefinitionsText(defs));
    for (const auto& [key, value] : defs) EXPECT_EQ(d.Get(key.c_str()), value) << key;
}

TEST(SystemFile, RecordsAndBlocksFromTheWriter) {
    pack::SystemFileSource s;
    s.caption = "ゲーム\xFE版";
    s.definitions = {{"W:", 800}, {"H:", 600}};
    s.breakListAH = "、。";
    s.saveListStyle = "style";
    s.mapDefinition1 = {1, 2, 3};
    s.mapDefinition2 = std::vector<uint8_t>(300, 7);
    for (bool literalOnly : {false, true}) {
        std::vector<uint8_t> file = pack::WriteSystemFile(s, literalOnly);
        LzssRing ring;
        ScriptLineList records;
        // 300 bytes don't fit in 256, so parsing has to enlarge the second buffer, and its
        // capacity must stay a multiple of 256.
        ByteBuffer m1(256), m2(256);
        ASSERT_TRUE(systemfile::Parse(file.data(), file.size(), ring, records, m1, m2));
        ASSERT_EQ(records.RecordCount(), 6);
        EXPECT_EQ(systemfile::RecordText(records, 0), s.caption);
        EXPECT_EQ(systemfile::RecordText(records, 2), "AH:" + s.breakListAH);
        EXPECT_EQ(systemfile::RecordText(records, 3), "AL:");  // an empty list keeps its record
        EXPECT_EQ(systemfile::RecordText(records, 5), "style");
        // Index 6 is one past the last record and reads as empty text.
        EXPECT_EQ(systemfile::RecordText(records, 6), "");
        ASSERT_EQ(m1.size(), 3);
        EXPECT_EQ(m1.data()[2], 3);
        EXPECT_EQ(m2.size(), 300);
        EXPECT_EQ(m2.capacity() % 256, 0);
    }
}

TEST(SystemFile, DamagedFilesAreRefused) {
    pack::SystemFileSource s;
    s.caption = "c";
    s.mapDefinition1 = {1, 2, 3, 4};
    const std::vector<uint8_t> good = pack::WriteSystemFile(s);
    auto parse = [](std::vector<uint8_t> f) {
        LzssRing ring;
        ScriptLineList records;
        ByteBuffer m1(256), m2(256);
        return systemfile::Parse(f.data(), f.size(), ring, records, m1, m2);
    };
    EXPECT_TRUE(parse(good));
    EXPECT_FALSE(parse({good.begin(), good.begin() + 10}));  // a cut header
    std::vector<uint8_t> bigN2 = good;
    auto digits = pack::HeaderDigits(int64_t(good.size()));
    // The packed size stands at offset 8. Set to the length of the whole file, it leaves no room
    // for the header itself.
    std::copy(digits.begin(), digits.end(), bigN2.begin() + 8);
    EXPECT_FALSE(parse(bigN2));  // more packed bytes than the file holds
    // The last 8 bytes belong to the empty second block, so cutting 10 also takes 2 of the first
    // block's 4 data bytes.
    std::vector<uint8_t> cutBlock(good.begin(), good.end() - 10);
    EXPECT_FALSE(parse(cutBlock));  // the first block runs past the end
    // A file that ends right after its body has two empty blocks.
    size_t bodyEnd = good.size() - 4 - 16;
    EXPECT_TRUE(parse({good.begin(), good.begin() + long(bodyEnd)}));
}
