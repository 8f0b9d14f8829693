#include <gtest/gtest.h>

#include <string>

#include "common/ScriptRecord.h"

namespace {
std::string Frame(const std::string& body) {
    uint32_t n = uint32_t(body.size());
    std::string out{char(n), char(n >> 8), char(n >> 16), char(n >> 24)};
    return out + body;
}
std::string FrameLength(int32_t n) {
    uint32_t u = uint32_t(n);
    return std::string{char(u), char(u >> 8), char(u >> 16), char(u >> 24)};
}
ScriptLineList Split(const std::string& image) {
    ScriptLineList list;
    list.SplitRecords(reinterpret_cast<const uint8_t*>(image.data()), int32_t(image.size()));
    list.SetFallback(ScriptRecord::FromText("<File End>"));
    return list;
}
}  // namespace

TEST(ScriptLineList, SplitsMessageAndCommandRecords) {
    std::string command = "M#" + std::string(12, 'x');
    auto list = Split(Frame(std::string("S\x41\x00\x00\x00\x10\x20", 7)) + Frame(std::string("S\x05\0\0\0", 5)) +
                      Frame(command));
    ASSERT_EQ(list.RecordCount(), 3);
    const ScriptRecord& msg = list.RecordAt(0);
    EXPECT_EQ(msg.Length, 3);
    EXPECT_EQ(msg.Key, 0x41);
    EXPECT_EQ(std::string(msg.text, 3), std::string("S\x10\x20", 3));
    EXPECT_EQ(list.RecordAt(1).Length, 1);
    EXPECT_EQ(list.RecordAt(1).text[0], 'S');
    EXPECT_EQ(list.RecordAt(2).Length, 14);
    EXPECT_EQ(list.RecordAt(2).Key, 0);
    EXPECT_EQ(std::string(list.RecordAt(2).text), command);
}

TEST(ScriptLineList, EmptyAndNegativeRecords) {
    // A zero-length record is dropped; a negative one keeps its line number
    // as an empty record and the split goes on at the next header.
    auto list = Split(FrameLength(0) + FrameLength(-3) + Frame("M#ab"));
    ASSERT_EQ(list.RecordCount(), 2);
    EXPECT_EQ(list.RecordAt(0).Length, 0);
    EXPECT_EQ(std::string(list.RecordAt(1).text), "M#ab");
}

TEST(ScriptLineList, DamagedImagesStopAtTheDamage) {
    // A body running past the image, a header cut short.
    auto list = Split(Frame("M#ok") + FrameLength(50) + "M#short");
    EXPECT_EQ(list.RecordCount(), 1);
    // An 'S' body under 5 bytes is no message line: it is copied whole.
    list = Split(Frame("M#ok") + Frame("S\x01") + Frame("M#next"));
    ASSERT_EQ(list.RecordCount(), 3);
    EXPECT_EQ(list.RecordAt(1).Length, 2);
    EXPECT_EQ(list.RecordAt(1).Key, 0);
    list = Split(Frame("M#ok") + std::string("\x05\x00", 2));
    EXPECT_EQ(list.RecordCount(), 1);
    // A command body longer than a record's text is cut to 1024 bytes.
    list = Split(Frame(std::string(2000, 'M')));
    ASSERT_EQ(list.RecordCount(), 1);
    EXPECT_EQ(list.RecordAt(0).Length, 1024);
}

TEST(ScriptLineList, CursorAndFallback) {
    ScriptLineList empty;
    empty.SetFallback(ScriptRecord::FromText("<File End>"));
    EXPECT_STREQ(empty.CurrentRecord().text, "<File End>");

    auto list = Split(Frame("M#a") + Frame("M#b") + Frame("M#c"));
    EXPECT_STREQ(list.NextRecord().text, "M#b");
    list.SeekLine(0);  // never backward
    EXPECT_EQ(list.LineIndex, 1);
    list.SeekLine(3);  // the record count itself is allowed
    EXPECT_STREQ(list.CurrentRecord().text, "<File End>");
    list.SeekLine(4);
    EXPECT_EQ(list.LineIndex, 3);
    EXPECT_STREQ(list.NextRecord().text, "<File End>");
}
