#include <gtest/gtest.h>

#include "textwindow/MessageCodes.h"
#include "tools/packlib/PackError.h"
#include "tools/packlib/SceneCompiler.h"
#include "tools/packlib/SourceText.h"

namespace {

// Source text for the writer is UTF-8; narrow literals here are Shift-JIS.
std::string U8(const char8_t* text) { return reinterpret_cast<const char*>(text); }

// The message of a compiled msg body as the window reads it.
MessageText TextOf(const std::vector<uint8_t>& body) { return {body.data() + 5, int32_t(body.size() - 5), body[1]}; }

}  // namespace

TEST(RubyText, GroupIsWhatTheWindowReadsAsRuby) {
    // "漢字" with the reading "かんじ", then one more character.
    const std::string sjis = pack::MessageTextToCp932(U8(u8"{漢字|かんじ}だ"), "t");
    const std::string base = "漢字", ruby = "かんじ";
    EXPECT_EQ(sjis, std::string("\xFF\xFF\x03", 3) + ruby + "\x02" + base + "だ");

    const std::vector<uint8_t> body = pack::MessageBody(0x5A, sjis);
    RubyGroup group;
    ASSERT_TRUE(ReadRubyGroup(TextOf(body), 0, group));
    EXPECT_EQ(group.r, 3);
    EXPECT_EQ(group.b, 2);
    EXPECT_EQ(group.end, 4 + 6 + 4);
    EXPECT_EQ(TextOf(body).PairAt(group.baseOffset), uint32_t(uint8_t(base[0])) << 8 | uint8_t(base[1]));
}

TEST(RubyText, PlainTextAndEscapesConvertAsBefore) {
    for (const std::string& text : {U8(u8"ようこそ、体験版へ。"), std::string("a\\x7Bb\\\\"), std::string()})
        EXPECT_EQ(pack::MessageTextToCp932(text, "t"), pack::EscapedToCp932(text)) << text;
    EXPECT_EQ(pack::MessageTextToCp932("a\\x7Bb", "t"), "a{b");
    // A ruby group with no base characters is allowed.
    EXPECT_EQ(pack::MessageTextToCp932(U8(u8"{|ふ}"), "t"), std::string("\xFF\xFF\x01", 3) + "ふ" + '\0');
}

TEST(RubyText, RejectsGroupsTheFormatCannotHold) {
    std::string reading;
    for (int i = 0; i < 128; ++i) reading += U8(u8"か");
    for (const std::string& text : {U8(u8"{漢字かんじ}"), U8(u8"{漢字|かんじ"), U8(u8"{漢字|}"), U8(u8"{a|か}"),
                                    U8(u8"{字|a}"), U8(u8"{字|") + reading + "}"})
        EXPECT_THROW(pack::MessageTextToCp932(text, "t"), pack::PackError) << text;
}

TEST(RubyText, SceneMessageLinesCarryTheGroup) {
    const std::vector<uint8_t> plain = pack::CompileScene(U8(u8"msg 7 はい\n"), "t");
    const std::vector<uint8_t> ruby = pack::CompileScene(U8(u8"msg 7 {字|じ}\n"), "t");
    // An int32 length, then 'S', the key, three bytes and the scrambled text.
    ASSERT_GE(ruby.size(), 9u + 8);
    EXPECT_EQ(ruby[9] ^ 7, 0xFF);
    EXPECT_EQ(ruby[10] ^ 7, 0xFF);
    EXPECT_EQ(ruby[11] ^ 7, 1);
    EXPECT_EQ(plain.size(), 9u + 4);
}
