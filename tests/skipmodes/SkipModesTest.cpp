#include "tests/skipmodes/SkipFixture.h"

using namespace choicefixture;
using scene::A;
using scene::N;
using textfixture::Chars;

namespace {

constexpr uint32_t kQuestionYesNo = platform::MB_YESNO | platform::MB_ICONQUESTION;

// Asks for the skip to the next choice, then text that the skip passes over
// and a pop-up choice into variable 3.
scene::Builder ChoiceSkipScene() {
    scene::Builder b;
    b.Cmd(117)
        .Msg(kKey, Chars("abc"))
        .Cmd(70)
        .Cmd(3, {A(1), N(5)})
        .Cmd(40, {N(100), N(100), N(0)})
        .Cmd(41, {N(7)})
        .Msg(kKey, Chars("ab"))
        .Cmd(42, {A(3), N(-1)});
    return b;
}

}  // namespace

TEST_F(SkipTest, ChoiceSkipAsksAndOnYesRunsToTheChoiceWithoutShowingText) {
    Load(ChoiceSkipScene());
    Steps(1);
    ASSERT_EQ(backend->Boxes().size(), 1u);
    EXPECT_EQ(backend->Boxes()[0].text, "次の選択肢まで進みますか？");
    EXPECT_EQ(backend->Boxes()[0].title, "skip");
    EXPECT_EQ(backend->Boxes()[0].type, kQuestionYesNo);
    EXPECT_EQ(m->SkipToNextChoice, 1);
    EXPECT_EQ(m->InputLocked, 1);
    EXPECT_EQ(m->OnClick(10, 10), 0) << "input is locked while the skip runs";

    RunToChoice();
    ASSERT_EQ(m->Mode, ModeChoice);
    EXPECT_EQ(Var(1), 5);
    EXPECT_TRUE(m->TextWin.Page.PageText.empty()) << "the skipped text was not laid out";
    EXPECT_EQ(m->SkipToNextChoice, 2);
    EXPECT_EQ(m->InputLocked, 0);
    Steps(1);
    EXPECT_EQ(m->SkipToNextChoice, 0);
    m->OnChoiceClick(120, 115);
    EXPECT_EQ(Var(3), 7);
}

TEST_F(SkipTest, ChoiceSkipStartsNothingOnNoOrWithAChoiceSetAside) {
    const struct {
        int answer;
        int32_t setAside;
    } cases[] = {{platform::IDNO, 0}, {platform::IDYES, 1}};
    for (const auto& c : cases) {
        Fresh();
        m->ChoiceSetAside = c.setAside;
        backend->AnswerNext(c.answer);
        Load(ChoiceSkipScene());
        RunToPageWait();
        EXPECT_EQ(backend->Boxes().size(), 1u);
        EXPECT_EQ(m->SkipToNextChoice, 0) << c.answer;
        EXPECT_EQ(m->InputLocked, 0);
        EXPECT_NE(m->TextWin.Page.PageText.find(Chars("abc")), std::string::npos) << "the text is shown";
    }
}

TEST_F(SkipTest, AfterNoMoreChoicesTheSkipOnlySaysSoUntilTheResetToTheTitle) {
    scene::Builder b;
    b.Cmd(118).Cmd(117).Cmd(1, {N(2)});
    Load(b);
    Steps(3);
    ASSERT_EQ(backend->Boxes().size(), 1u);
    EXPECT_EQ(backend->Boxes()[0].text, "以降に選択肢がありません。");
    EXPECT_EQ(backend->Boxes()[0].title, "skip");
    EXPECT_EQ(backend->Boxes()[0].type, platform::MB_OK | platform::MB_ICONQUESTION);
    EXPECT_EQ(m->SkipToNextChoice, 0);
    EXPECT_EQ(m->InputLocked, 0);

    m->ResetToTitle();
    EXPECT_EQ(m->NoFurtherChoice, 0);
    m->CmdChoiceSkipAsk();
    ASSERT_EQ(backend->Boxes().size(), 2u);
    EXPECT_EQ(backend->Boxes()[1].text, "次の選択肢まで進みますか？");
}

namespace {

// Pages "ab", "cd" and "ef", each ended by command 70, after the question
// for the skip to unread text; keys (line index after each line) 1 to 8.
scene::Builder UnreadScene() {
    scene::Builder b;
    b.Cmd(119)
        .Msg(kKey, Chars("ab"))
        .Cmd(70)
        .Msg(kKey, Chars("cd"))
        .Cmd(70)
        .Msg(kKey, Chars("ef"))
        .Cmd(70)
        .Cmd(3, {A(1), N(1)});
    return b;
}

}  // namespace

TEST_F(SkipTest, UnreadSkipPassesReadPagesAndStopsWhereTheTextIsUnread) {
    MarkRead({1, 2, 3, 4});
    m->NextLineReadAtMenu = 1;
    Load(UnreadScene());
    RunToPageWait();
    ASSERT_EQ(backend->Boxes().size(), 1u);
    EXPECT_EQ(backend->Boxes()[0].text, "次の未読ページ及び選択肢まで進みますか？");
    EXPECT_EQ(backend->Boxes()[0].title, "skip");
    EXPECT_EQ(backend->Boxes()[0].type, kQuestionYesNo);

    ASSERT_TRUE(m->TextWin.PageWaitOn());
    const std::string& text = m->TextWin.Page.PageText;
    EXPECT_NE(text.find(Chars("cd")), std::string::npos) << "the page of the unread wait is shown";
    EXPECT_EQ(text.find(Chars("ab")), std::string::npos) << "the read page was passed";
    EXPECT_EQ(m->SkipToUnread, 2);
    EXPECT_EQ(m->InputLocked, 0);
    Steps(2);
    EXPECT_EQ(m->SkipToUnread, 0);
    EXPECT_TRUE(m->TextWin.PageWaitOn()) << "the page waits for the player";
    EXPECT_EQ(m->OnClick(10, 10), 2);
    RunToPageWait();
    EXPECT_NE(m->TextWin.Page.PageText.find(Chars("ef")), std::string::npos);
}

TEST_F(SkipTest, UnreadSkipRestoresTheTextStyleWhenItCannotRun) {
    const struct {
        const char* name;
        int answer;
        int32_t nextRead;
        int32_t setAside;
        bool restored;
    } cases[] = {
        {"next line unread", platform::IDYES, 0, 0, true},
        {"choice set aside", platform::IDYES, 1, 1, true},
        {"answered no", platform::IDNO, 1, 0, false},
    };
    for (const auto& c : cases) {
        Fresh();
        m->NextLineReadAtMenu = c.nextRead;
        m->ChoiceSetAside = c.setAside;
        m->TextWin.AltFontSizeSaved = 1;
        backend->AnswerNext(c.answer);
        m->CmdUnreadSkipAsk();
        EXPECT_EQ(m->SkipToUnread, 0) << c.name;
        EXPECT_EQ(m->InputLocked, 0) << c.name;
        EXPECT_EQ(m->TextWin.AltFontSizeSaved, c.restored ? 0 : 1) << c.name;
    }
}

TEST_F(SkipTest, SkipStopEndsAScriptSkipAtOnceAndShowsTheTextAfterIt) {
    scene::Builder b;
    b.Cmd(117).Msg(kKey, Chars("abc")).Cmd(116).Msg(kKey, Chars("de")).Cmd(70).Cmd(1, {N(5)});
    Load(b);
    RunToPageWait();
    EXPECT_EQ(m->SkipToNextChoice, 0);
    EXPECT_EQ(m->InputLocked, 0);
    const std::string& text = m->TextWin.Page.PageText;
    EXPECT_EQ(text.find(Chars("abc")), std::string::npos);
    EXPECT_NE(text.find(Chars("de")), std::string::npos);
}

TEST_F(SkipTest, SkipCheckStartsKeySkippingOnlyOverReadOrLockedText) {
    const struct {
        const char* name;
        bool lock;
        bool read;
        int32_t skipping;
    } cases[] = {
        {"unread", false, false, 0},
        {"read", false, true, 1},
        {"locked", true, false, 1},
    };
    for (const auto& c : cases) {
        Fresh();
        scene::Builder b;
        if (c.lock) b.Cmd(101);
        b.Cmd(58);
        const int32_t idle = b.Count();
        b.Cmd(1, {N(idle)});
        // Key skipping with Shift stops at the first unread line.
        if (c.read) MarkRead({1, 2, 3});
        Load(b);
        Steps(3);
        EXPECT_EQ(m->KeySkipActive, c.skipping) << c.name;
        EXPECT_EQ(m->TextWin.SkipReveal, c.skipping) << c.name;
        m->CmdSkipStop();
        EXPECT_EQ(m->KeySkipActive, 0) << c.name;
        EXPECT_EQ(m->TextWin.SkipReveal, 0) << c.name;
    }
}

TEST_F(SkipTest, NextLineReadLooksAtTheLineAfterOrTheCallersNextLine) {
    scene::Builder b;
    b.Cmd(3, {A(1), N(1)}).Cmd(3, {A(1), N(2)});
    Load(b);
    m->ReadMarks[0][2] = 1;
    m->ReadMarks[4][7] = 1;
    m->Archives.Scene().SeekLine(1);
    m->MessageLine = 1;
    m->CheckNextLineRead();
    EXPECT_EQ(m->NextLineRead, 1);
    m->MessageLine = 2;
    m->CheckNextLineRead();
    EXPECT_EQ(m->NextLineRead, 0) << "a missing mark reads as not read";
    EXPECT_EQ(m->ReadMarks[0].count(3), 1u) << "and is created";

    // At the scene's end: nothing without a caller, else the caller's line.
    m->Archives.Scene().SeekLine(2);
    m->NextLineRead = 5;
    m->CheckNextLineRead();
    EXPECT_EQ(m->NextLineRead, 5);
    CallFrame frame;
    frame.Scene = 4;
    frame.Line = 6;
    m->CallStack.push_back(frame);
    m->CheckNextLineRead();
    EXPECT_EQ(m->NextLineRead, 1);
}

// Skipping to the next choice and to unread text at once: the line is
// passed and still laid out, so the page keeps its text.
TEST_F(SkipTest, BothSkipsPassTheLineAndLayItOut) {
    m->SkipToNextChoice = 1;
    m->SkipToUnread = 1;
    m->WorkingLine = textfixture::Message(Chars("ab"));
    m->Operands.LineFinished = 0;
    m->TextLine();
    EXPECT_EQ(m->Operands.LineFinished, 1);
    EXPECT_EQ(m->TextWin.Page.PageText, Chars("ab") + textfixture::kLineEnd);
}
