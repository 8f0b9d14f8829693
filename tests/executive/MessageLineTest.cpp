/*
 * Checks how a fetched message line becomes the working line: codes of 'n' and a digit are
 * replaced by the value of a number slot, and the text is scrambled again under a changed key. The
 * later tests follow the read marks, kept per scene and line, which also decide whether key
 * skipping goes on. Most cases fill FetchedLine by hand and call PrepareMessageLine directly, so
 * slots, marks and skip flags have to be set before that call.
 */
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "tests/executive/ExecutiveFixture.h"

using namespace scene;

namespace {
// Builds the line as PrepareMessageLine takes it: the key sits in its own field, not in the bytes
// as with Builder::Msg. The leading 'S' stays plain, and the cast to char leaves only the low byte
// of the key in effect.
ScriptRecord MessageRecord(const std::string& plain, int32_t key) {
    std::string bytes = "S";
    for (char c : plain) bytes += char(c ^ key);
    ScriptRecord r = Line(bytes);
    r.Key = key;
    return r;
}

std::string Plain(const ScriptRecord& r) {
    std::string plain;
    // Starts at 1 to pass the unscrambled 'S', and uses the low byte of the key, which may have
    // grown beyond 255.
    for (int32_t i = 1; i < r.Length; ++i) plain += char(r.text[i] ^ uint8_t(r.Key));
    return plain;
}
}  // namespace

TEST_F(ExecutiveTest, NumberSlotsAreWrittenInFullWidthDigits) {
    // In the ruby case, reading the bytes in pairs straight after FF FF would give 01 82 and then
    // 6E 01, and 6E is 'n'. Taken for a code, that would put slot 0 into the text, so the ruby has
    // to be passed over as a unit.
    struct Case {
        const char* what;
        std::string plain;
        int32_t key;
        int slot1, slot2;
        std::string expected;
    } cases[] = {
        {"three digits", "あn1い", 0x21, 120, 0, "あ１２０い"},
        {"one digit keeps the length", "n1", 0x21, 7, 0, "７"},
        {"two codes", "n1n2", 0x40, 10, 5, "１０５"},
        {"a code whose digit is no digit reads slot 0", "nx", 0x40, 0, 0, "９"},
        {"the lowest value", "n2", 0x05, 0, INT_MIN, "－２１４７４８３６４８"},
        {"ruby is passed over", std::string("\xFF\xFF\x01\x82\x6E\x01\x82\xA0n1", 10), 0x33, 4, 0,
         std::string("\xFF\xFF\x01\x82\x6E\x01\x82\xA0", 8) + "４"},
        {"a lone last byte is no code", "あn", 0x10, 4, 0, "あn"},
        {"plain text stays", "かな", 0x10, 4, 0, "かな"},
    };
    for (const Case& c : cases) {
        SetUp();
        m->NumberSlots[0] = 9;
        m->NumberSlots[1] = c.slot1;
        m->NumberSlots[2] = c.slot2;
        m->FetchedLine = MessageRecord(c.plain, c.key);
        m->PrepareMessageLine();
        const ScriptRecord& w = m->WorkingLine;
        // A code takes two bytes and so does one full-width character: 120 turns 2 bytes into 6, a
        // growth of 4, while INT_MIN needs a sign and ten digits, a growth of 20. Key and length
        // rise by the same amount.
        int32_t growth = int32_t(c.expected.size() - c.plain.size());
        EXPECT_EQ(Plain(w), c.expected) << c.what;
        EXPECT_EQ(w.Length, int32_t(c.plain.size()) + 1 + growth) << c.what;
        EXPECT_EQ(w.Key, c.key + growth) << c.what;
        EXPECT_EQ(w.text[0], 'S');
        EXPECT_EQ(m->FetchedLine.Length, 0);
        EXPECT_EQ(m->Operands.LineFinished, 0);
        TearDown();
    }
    SetUp();
}

TEST_F(ExecutiveTest, KeyGrowthRescramblesWithTheNewLowByte) {
    m->NumberSlots[3] = 120;
    m->FetchedLine = MessageRecord("n3", 0xFE);
    m->PrepareMessageLine();
    EXPECT_EQ(m->WorkingLine.Key, 0xFE + 4);
    // 0xFE + 4 is 0x102, so the bytes are scrambled with 0x02. 0x82 is the first byte of a
    // full-width digit.
    EXPECT_EQ(uint8_t(m->WorkingLine.text[1]), uint8_t(0x82 ^ 0x02));
    EXPECT_EQ(Plain(m->WorkingLine), "１２０");
}

TEST_F(ExecutiveTest, NumberSlotsNeverGrowALinePastItsRecord) {
    m->NumberSlots[1] = INT_MIN;
    m->FetchedLine = MessageRecord(std::string(1018, 'a') + "n1n1", 0x11);  // 1023 bytes
    m->PrepareMessageLine();
    EXPECT_LE(m->WorkingLine.Length, 1024);
    // An odd length within 1024 is at most 1023, which leaves four bytes behind 'S' and the 1018
    // letters: the sign and one more character. The number is cut between characters, never inside
    // one.
    EXPECT_EQ(m->WorkingLine.Length % 2, 1);  // 'S' and whole pairs
    std::string out = Plain(m->WorkingLine);
    EXPECT_EQ(out.substr(0, 1018), std::string(1018, 'a'));
    EXPECT_EQ(out.substr(1018, 2), "－");
    EXPECT_EQ(out.find('n'), std::string::npos);
}

TEST_F(ExecutiveTest, ReadMarksRecordEachPreparedLine) {
    Builder b;
    b.Msg(0x20, "あ").Cmd(3, {A(1), N(1)}).Msg(0x20, "い");
    Load(b, 57);  // a scene id the marks have never seen
    Run(3);
    EXPECT_EQ(m->ReadMarks[57], (std::map<int32_t, int8_t>{{1, 1}, {2, 1}, {3, 1}}));
    EXPECT_EQ(m->MessageLine, 3);
    EXPECT_EQ(m->CurrentLineRead, 0);

    m->RestartAtLine(0);
    Run(1);
    EXPECT_EQ(m->CurrentLineRead, 1);  // shown before
    EXPECT_EQ(m->NextLineRead, 1);
}

TEST_F(ExecutiveTest, ReadMarksInsideAMenuCallStayUnread) {
    struct Case {
        int8_t before;
        int32_t menuCall, inputLocked;
        int32_t current, next;
        int8_t after;
    } cases[] = {
        {0, 0, 0, 0, 0, 1}, {1, 0, 0, 1, 1, 1}, {1, 1, 0, 1, 0, 0}, {0, 1, 0, 0, 0, 0}, {0, 0, 1, 1, 0, 1},
    };
    for (const Case& c : cases) {
        SetUp();
        m->CurrentScene = -2;
        m->Archives.Scene() = Builder().Msg(1, "あ").Build();
        m->Archives.Scene().NextRecord();
        m->ReadMarks[-2][1] = c.before;
        // A menu call turns an existing mark back to 0 and reports the next line as unread. Locked
        // input reports the current line as read even when its mark was 0, yet still sets the
        // mark.
        m->MenuCallActive = c.menuCall;
        m->InputLocked = c.inputLocked;
        m->FetchedLine = MessageRecord("あ", 1);
        m->PrepareMessageLine();
        EXPECT_EQ(m->CurrentLineRead, c.current);
        EXPECT_EQ(m->NextLineRead, c.next);
        EXPECT_EQ(m->ReadMarks[-2][1], c.after);
        TearDown();
    }
    SetUp();
}

TEST_F(ExecutiveTest, KeySkippingStopsAtAnUnreadLineUnlessCtrlIsHeld) {
    struct Case {
        const char* what;
        int8_t read;
        int32_t ctrl, unreadAllowed;
        int32_t keySkip, skipReveal;
    } cases[] = {
        {"read line", 1, 0, 0, 1, 1},
        {"unread line stops", 0, 0, 0, 0, 0},
        {"unread allowed", 0, 0, 1, 1, 1},
        {"Ctrl goes on", 0, 1, 0, 1, 7},
    };
    for (const Case& c : cases) {
        SetUp();
        m->Archives.Scene() = Builder().Msg(1, "あ").Build();
        m->Archives.Scene().NextRecord();
        m->ReadMarks[0][1] = c.read;
        m->KeySkipActive = 1;
        // 7 is a value the code under test does not write here, so finding it again in the Ctrl
        // case shows that the field was left alone.
        m->TextWin.SkipReveal = 7;
        m->CtrlSkipHeld = c.ctrl;
        m->SkipUnreadAllowed = c.unreadAllowed;
        m->FetchedLine = MessageRecord("あ", 1);
        m->PrepareMessageLine();
        EXPECT_EQ(m->KeySkipActive, c.keySkip) << c.what;
        EXPECT_EQ(m->TextWin.SkipReveal, c.skipReveal) << c.what;
        TearDown();
    }
    SetUp();
}
