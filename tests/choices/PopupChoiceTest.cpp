#include "tests/choices/ChoiceFixture.h"

using namespace choicefixture;
using scene::A;
using scene::N;
using textfixture::Chars;

namespace {

// A pop-up at (100, 100) with rows "ab" (7) and "cde" (9), answered into
// variable 3, then a text line that waits behind the choice.
scene::Builder PopupScene(int32_t x = 100, int32_t y = 100) {
    scene::Builder b;
    b.Cmd(40, {N(x), N(y), N(1)})
        .Cmd(41, {N(7)})
        .Msg(kKey, Chars("ab"))
        .Cmd(41, {N(9)})
        .Msg(kKey, Chars("cde"))
        .Cmd(42, {A(3), N(-1)})
        .Msg(kKey, Chars("zz"));
    return b;
}

}  // namespace

TEST_F(ChoiceTest, PopupBuildsItsRowsAndBoxOnTheTopLayer) {
    Load(PopupScene());
    RunToChoice();
    ASSERT_EQ(m->Mode, ModeChoice);
    const PopupWindow& p = m->TextWin.Popup;
    EXPECT_EQ(m->ChoiceOpen, 1);
    EXPECT_EQ(m->TextWin.Page.ChoiceKind, 3);
    ASSERT_EQ(p.Texts.size(), 2u);
    EXPECT_EQ(p.Texts[0], Chars("ab") + "\xFE");
    EXPECT_EQ(p.Values, (std::vector<int32_t>{7, 9}));
    EXPECT_EQ(p.SizeValue, 20 + 10);
    // Box: cell + widest first line + five borders; text: a line per row + border.
    EXPECT_EQ(p.BoxWidth, 19 + 3 * 19 + 50);
    EXPECT_EQ(p.TextHeight, 2 * 20 + 10);
    EXPECT_EQ(p.TextRect(), (platform::Rect{110, 110, 110 + 19 + 57, 150}));
    EXPECT_EQ(p.RowHeight, 25);
    EXPECT_EQ(p.Ready, 1);

    ASSERT_TRUE(m->ChoiceBoxEntry.Picture);
    EXPECT_EQ(m->ChoiceBoxEntry.Layer, 7);
    EXPECT_EQ(BoxEntries(), 1);
    EXPECT_EQ(m->ChoiceBoxEntry.Picture->Number, 9999);
    EXPECT_TRUE(PixelIs(101, 101, kFrameBytes)) << "the box is drawn at its position";

    const auto& rects = m->TextWin.ChoiceRects.Rects();
    ASSERT_EQ(rects.size(), 2u);
    EXPECT_EQ(rects[0], (platform::Rect{110, 110, 150, 130}));
    EXPECT_EQ(rects[1], (platform::Rect{110, 135, 170, 155}));
    // No row is highlighted: every row in the dimmed colour.
    EXPECT_LT(MinRed(rects[0]), 0x30) << "the rows are drawn over the box";
    EXPECT_LT(MinRed(rects[1]), 0x30);

    // The choice holds the script: the text line after it is not revealed.
    Run(5);
    EXPECT_EQ(m->Mode, ModeChoice);
    EXPECT_TRUE(m->TextWin.Page.PageText.empty());
}

TEST_F(ChoiceTest, ClickOnARowAnswersAndTakesTheBoxOff) {
    Load(PopupScene());
    RunToChoice();
    m->OnChoiceClick(300, 300);  // outside every row
    m->OnChoiceClick(105, 140);  // inside the box, left of the rows
    EXPECT_EQ(m->Mode, ModeChoice);
    EXPECT_EQ(Var(3), 0);

    m->OnChoiceClick(120, 140);
    EXPECT_EQ(Var(3), 9);
    EXPECT_EQ(m->Mode, ModeText);
    EXPECT_EQ(m->ChoiceOpen, 0);
    EXPECT_EQ(BoxEntries(), 0);
    EXPECT_FALSE(PixelIs(101, 101, kFrameBytes));
    EXPECT_TRUE(m->TextWin.Popup.Texts.empty());
    EXPECT_EQ(m->TextWin.Page.PageWait, 0);
    EXPECT_EQ(m->TextWin.Page.WaitIconEnabled, 1);
    // The script goes on with the text after the choice.
    Run(10);
    EXPECT_FALSE(m->TextWin.Page.PageText.empty());
}

TEST_F(ChoiceTest, RoutedThroughTheAppAClickAnswersInModeChoice) {
    Load(PopupScene());
    RunToChoice();
    // The router offers the click to OnClick first; in ModeChoice it passes
    // nothing and the choice takes it.
    if (m->OnClick(120, 120) != 1) m->OnChoiceClick(120, 120);
    EXPECT_EQ(Var(3), 7);
    EXPECT_EQ(m->Mode, ModeText);
}

TEST_F(ChoiceTest, DigitKeysAnswerOnlyExistingRows) {
    struct Case {
        int index;
        int32_t value;  // 0: no answer
    } cases[] = {{0, 7}, {1, 9}, {2, 0}, {9, 0}, {10, 0}, {-1, 0}};
    for (const Case& c : cases) {
        SetUp();
        Load(PopupScene());
        RunToChoice();
        m->OnChoiceKey(c.index);
        EXPECT_EQ(Var(3), c.value) << "index " << c.index;
        EXPECT_EQ(m->Mode, c.value ? ModeText : ModeChoice) << "index " << c.index;
        TearDown();
    }
}

TEST_F(ChoiceTest, LockedInputIgnoresKeysAndCancel) {
    Load(PopupScene());
    RunToChoice();
    m->InputLocked = 1;
    m->OnChoiceKey(0);
    m->OnCancelChoice(0, 0);
    m->HoverChoice(0, 120, 120);
    EXPECT_EQ(m->Mode, ModeChoice);
    EXPECT_EQ(m->TextWin.Popup.Highlight, -1);
}

TEST_F(ChoiceTest, RightClickTakesTheCancelValueWhenThereIsOne) {
    scene::Builder b;
    b.Cmd(40, {N(100), N(100), N(0)})
        .Cmd(41, {N(7)})
        .Msg(kKey, Chars("ab"))
        .Cmd(90, {N(55)})
        .Msg(kKey, Chars("cd"))  // the cancel command also starts a row
        .Cmd(42, {A(3), N(0)});
    Load(b);
    RunToChoice();
    ASSERT_EQ(m->TextWin.Popup.Texts.size(), 2u);
    EXPECT_EQ(m->TextWin.Popup.Values[1], 7) << "the row takes the pending value";
    m->OnCancelChoice(0, 0);
    EXPECT_EQ(Var(3), 55);
    EXPECT_EQ(m->Mode, ModeText);
    EXPECT_EQ(BoxEntries(), 0);
}

TEST_F(ChoiceTest, RightClickWithoutCancelValueIsTheOrdinaryRightClick) {
    Load(PopupScene());
    RunToChoice();
    m->RightClickScene = -1;  // no "RC:" scene: nothing happens
    m->OnCancelChoice(0, 0);
    EXPECT_EQ(m->Mode, ModeChoice);
    EXPECT_EQ(m->ChoiceOpen, 1);
    EXPECT_EQ(Var(3), 0);
}

TEST_F(ChoiceTest, HoverHighlightsTheRowUnderThePointer) {
    Load(PopupScene());
    RunToChoice();
    const uint32_t kept = m->TextWin.TextColour;
    m->HoverChoice(0, 120, 140);
    EXPECT_EQ(m->TextWin.Popup.Highlight, 1);
    EXPECT_EQ(m->TextWin.TextColour, kept) << "the text colour comes back";
    // The rows' area grown by the border is queued.
    EXPECT_EQ(m->TextWin.DirtyRect, (platform::Rect{110, 110, 186 + 10, 150 + 10}));

    // The same row again draws nothing.
    m->HoverChoice(0, 121, 141);
    EXPECT_EQ(m->TextWin.Popup.Redraw, 0);
    // Off the rows: no row is highlighted.
    m->HoverChoice(0, 400, 400);
    EXPECT_EQ(m->TextWin.Popup.Highlight, -1);
    EXPECT_EQ(m->TextWin.Popup.Redraw, 0);
}

TEST_F(ChoiceTest, CentredPopupStandsInTheMiddleOfTheScreen) {
    Load(PopupScene(9999, 9999));
    RunToChoice();
    const PopupWindow& p = m->TextWin.Popup;
    EXPECT_EQ(p.Centred, 1);
    // w = 76, h = 40: X = 362, Y = 280; two rows: the text top is Y - c.
    EXPECT_EQ(p.TextRect(), (platform::Rect{352, 270, 428, 310}));
    EXPECT_EQ(p.X, 342);
    EXPECT_EQ(p.Y, 260);
    EXPECT_TRUE(PixelIs(343, 261, kFrameBytes));
    m->OnChoiceKey(0);
    EXPECT_EQ(Var(3), 7);
}

TEST_F(ChoiceTest, CentredPopupWithOneRowStandsHalfARowHigher) {
    scene::Builder b;
    b.Cmd(40, {N(9999), N(9999), N(0)}).Cmd(41, {N(1)}).Msg(kKey, Chars("ab")).Cmd(93, {N(0)});
    Load(b);
    RunToChoice();
    const PopupWindow& p = m->TextWin.Popup;
    ASSERT_EQ(p.RowHeight, 30);
    // h = 20: Y = 290; the top is Y - RowHeight / 2 - c.
    EXPECT_EQ(p.TextTop, 290 - 15 - 10);
}

TEST_F(ChoiceTest, SetUpWithoutRowsClosesTheChoiceAtOnce) {
    scene::Builder b;
    b.Cmd(40, {N(100), N(100), N(0)}).Cmd(42, {A(3), N(0)}).Msg(kKey, Chars("ab"));
    Load(b);
    Run(3);
    EXPECT_EQ(m->ChoiceOpen, 0);
    EXPECT_EQ(m->Mode, ModeText);
    EXPECT_EQ(BoxEntries(), 0) << "no empty box is left on the screen";
    Run(10);
    EXPECT_FALSE(m->TextWin.Page.PageText.empty());
}

TEST_F(ChoiceTest, SecondPopupIsMeasuredForItsOwnRows) {
    scene::Builder b;
    b.Cmd(40, {N(100), N(100), N(0)}).Cmd(41, {N(1)}).Msg(kKey, Chars("ab")).Cmd(42, {A(3), N(0)});
    b.Cmd(40, {N(300), N(200), N(0)}).Cmd(41, {N(2)}).Msg(kKey, Chars("abcdef")).Cmd(42, {A(4), N(0)});
    Load(b);
    RunToChoice();
    m->OnChoiceKey(0);
    RunToChoice();
    ASSERT_EQ(m->Mode, ModeChoice);
    EXPECT_EQ(m->TextWin.Popup.TextRect(), (platform::Rect{310, 210, 310 + 19 + 6 * 19, 230}));
    m->OnChoiceClick(320, 215);
    EXPECT_EQ(Var(4), 2);
}

TEST_F(ChoiceTest, AnswerModeTwoRestartsTheSceneAtTheValue) {
    scene::Builder b;
    b.Cmd(91, {N(100), N(100), N(0)})
        .Cmd(41, {N(6)})
        .Msg(kKey, Chars("ab"))
        .Cmd(93, {N(0)})
        .Cmd(3, {A(5), N(1)})   // line 4: skipped by the jump
        .Cmd(3, {A(6), N(1)})   // line 5
        .Cmd(3, {A(7), N(1)});  // line 6: the row's value
    Load(b);
    RunToChoice();
    m->OnChoiceKey(0);
    Run(6);
    EXPECT_EQ(Var(5), 0);
    EXPECT_EQ(Var(6), 0);
    EXPECT_EQ(Var(7), 1);
}

TEST_F(ChoiceTest, ValueCommandWithMissingSecondOperandIsAnError) {
    scene::Builder b;
    b.Cmd(40, {N(100), N(100), N(0)}).Cmd(128, {N(4)});
    Load(b);
    Run(4);
    EXPECT_EQ(m->EngineRunning, 0);
}

TEST_F(ChoiceTest, RowsAndTextsFromTheScriptAreBounded) {
    scene::Builder b;
    b.Cmd(40, {N(100), N(100), N(0)}).Msg(kKey, Chars("zz"));  // no row to join yet
    for (size_t i = 0; i < CSelectWin::kMaxRows + 3; ++i) b.Cmd(41, {N(int32_t(i))}).Msg(kKey, Chars("ab"));
    b.Cmd(41, {N(1)}).Msg(kKey, Chars("ab"));
    Load(b);
    Run(int(4 * CSelectWin::kMaxRows));
    const PopupWindow& p = m->TextWin.Popup;
    EXPECT_EQ(p.Texts.size(), CSelectWin::kMaxRows);
    EXPECT_EQ(p.Values.size(), CSelectWin::kMaxRows);
    EXPECT_EQ(p.Values.back(), int32_t(CSelectWin::kMaxRows) - 1);
}
