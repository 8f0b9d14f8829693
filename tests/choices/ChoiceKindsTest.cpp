/*
 * Plays short command scenes through the engine's frame steps until a choice waits in ModeChoice,
 * then checks its rows, rectangles and pixels and the variable that receives the answer. The
 * in-window choice, the slot list and a pop-up that is set aside and opened again are driven this
 * way, each on the fresh engine the fixture makes. The later tests skip the script and feed state
 * blocks straight to the windows: SetBlock hands over the bytes, then LoadState or LoadExtraState
 * reads them. Those cover both a faithful round trip and blocks with missing or extreme values.
 */
#include "tests/choices/ChoiceFixture.h"

using namespace choicefixture;
using scene::A;
using scene::N;
using textfixture::Chars;

TEST_F(ChoiceTest, InWindowChoiceDrawsItsRowsInTheTextArea) {
    scene::Builder b;
    b.Cmd(17).Cmd(18, {N(3)}).Msg(kKey, Chars("ab")).Msg(kKey, Chars("c")).Cmd(22, {N(4)});
    b.Msg(kKey, Chars("de")).Cmd(19, {A(2), N(-1)}).Msg(kKey, Chars("zz"));
    Load(b);
    RunToChoice();
    ASSERT_EQ(m->Mode, ModeChoice);
    const CSelectWin& w = m->TextWin.SelectWin;
    ASSERT_EQ(w.Texts.size(), 2u);
    // Two messages follow command 18 with no new row command between them, so both land in row 0,
    // each closed by its own \xFE. Command 22 then starts row 1.
    EXPECT_EQ(w.Texts[0], Chars("ab") + "\xFE" + Chars("c") + "\xFE") << "a continued row";
    EXPECT_EQ(w.Continued, 1);
    EXPECT_EQ(w.AnswerVariable, 2);
    const auto& rects = m->TextWin.ChoiceRects.Rects();
    ASSERT_EQ(rects.size(), 2u);
    // Row 0 has two lines; rows are a line pitch (24) apart.
    EXPECT_EQ(rects[0], (platform::Rect{0, 0, 20, 40}));
    // Row 0 covers two lines of 20, so it ends at 40, and the gap of 24 - 20 = 4 puts row 1 at 44.
    // Its two characters advance 20 each, which gives the width 40.
    EXPECT_EQ(rects[1], (platform::Rect{0, 44, 40, 64}));
    // The key index counts from 0, so 1 picks "de" and stores the 4 given to command 22 in
    // variable 2.
    m->OnChoiceKey(1);
    EXPECT_EQ(Var(2), 4);
    EXPECT_EQ(m->Mode, ModeText);
    EXPECT_EQ(m->ChoiceOpen, 0);
}

// Command 23 comes right after the set-up, before any message could become a row. With nothing to
// pick, a wait in ModeChoice could not be answered.
TEST_F(ChoiceTest, InWindowSetUpWithoutRowsDoesNotHoldTheEngine) {
    scene::Builder b;
    b.Cmd(17).Cmd(23, {N(0)}).Msg(kKey, Chars("ab"));
    Load(b);
    Run(4);
    EXPECT_EQ(m->Mode, ModeText);
    EXPECT_EQ(m->ChoiceOpen, 0);
}

TEST_F(ChoiceTest, SlotListStandsAtTheFixedLayoutOnTheTopLayer) {
    Load(SlotListScene());
    RunToChoice();
    ASSERT_EQ(m->Mode, ModeChoice);
    const SelectpopWindow& list = m->TextWin.Selectpop;
    // x = (800 - 100) / 2, y = (600 - 2 x 40) / 2 - 80, whatever the operands.
    EXPECT_EQ(list.BoxRect(), (platform::Rect{350, 180, 450, 260}));
    // The pitch is 40 while a slot picture is 30 high, so 10 rows of pixels separate the slots:
    // slot 0 ends at 210 and slot 1 starts at 220.
    EXPECT_EQ(list.RowHeight, 40);
    EXPECT_EQ(m->ChoiceBoxEntry.Layer, 7);
    EXPECT_EQ(BoxEntries(), 1);
    const auto& rects = m->TextWin.ChoiceRects.Rects();
    ASSERT_EQ(rects.size(), 2u);
    EXPECT_EQ(rects[0], (platform::Rect{350, 180, 450, 210}));
    EXPECT_EQ(rects[1], (platform::Rect{350, 220, 450, 250}));
    EXPECT_TRUE(PixelIs(352, 182, kSlotBytes));
    EXPECT_TRUE(PixelIs(352, 222, kSlotBytes));

    // Hovering slot 1 builds the strip again with that slot marked.
    m->HoverChoice(0, 360, 230);
    EXPECT_EQ(list.Highlight, 1);
    EXPECT_TRUE(PixelIs(352, 182, kSlotBytes));
    EXPECT_TRUE(PixelIs(352, 222, kMarkedBytes));
    // Still one entry: the rebuilt strip takes the place of the old one instead of being stacked
    // on it.
    EXPECT_EQ(BoxEntries(), 1);

    m->OnChoiceClick(360, 185);
    EXPECT_EQ(Var(3), 11);
    EXPECT_EQ(BoxEntries(), 0);
    EXPECT_EQ(m->Mode, ModeText);
}

// The fixture registers slot pictures 1 and 2, so number 40 finds none. The error shows as
// EngineRunning dropping to 0.
TEST_F(ChoiceTest, SlotListWithoutItsPicturesIsAScriptError) {
    m->TextWin.Selectpop.NormalNumber = 40;  // no such picture
    Load(SlotListScene());
    Run(10);
    EXPECT_EQ(m->EngineRunning, 0);
}

TEST_F(ChoiceTest, SetAsideChoiceComesBackAfterTheButtonScene) {
    scene::Builder b;
    b.Cmd(40, {N(100), N(100), N(0)})
        .Cmd(41, {N(7)})
        .Msg(kKey, Chars("ab"))
        .Cmd(41, {N(9)})
        .Msg(kKey, Chars("cde"))
        .Cmd(42, {A(3), N(-1)});
    Load(b);
    RunToChoice();
    m->HoverChoice(0, 120, 140);
    m->TextWin.HighlightedRow = 1;
    // A copy, not a reference, since the choice is closed and reopened before the rectangles are
    // compared.
    const auto rects = m->TextWin.ChoiceRects.Rects();
    const int32_t rowHeight = m->TextWin.Popup.RowHeight;

    // A button of the message window sets the choice aside before its scene.
    m->SetAsideChoice();
    EXPECT_EQ(m->ChoiceOpen, 0);
    EXPECT_EQ(m->ChoiceSetAside, 1);
    EXPECT_EQ(m->SetAsideKind, 3);
    EXPECT_EQ(m->Mode, ModeText);
    EXPECT_EQ(BoxEntries(), 0);
    EXPECT_TRUE(m->TextWin.Popup.Texts.empty());
    // The rows wait in SetAsidePopup while the live pop-up is empty, which leaves the click below
    // nothing to hit.
    EXPECT_EQ(m->SetAsidePopup.Texts.size(), 2u);
    m->OnChoiceClick(120, 140);
    EXPECT_EQ(Var(3), 0) << "a set-aside choice cannot be answered";

    // The scene's ReturnRestore asks the frame step for the re-open.
    m->ChoiceReopenPending = 1;
    m->Step(0, nullptr);
    EXPECT_EQ(m->ChoiceSetAside, 0);
    EXPECT_EQ(m->ChoiceOpen, 1);
    EXPECT_EQ(m->Mode, ModeChoice);
    EXPECT_EQ(m->TextWin.HighlightedRow, 1);
    EXPECT_EQ(m->TextWin.Popup.RowHeight, rowHeight);
    EXPECT_EQ(m->TextWin.ChoiceRects.Rects(), rects) << "the rows come back where they were";
    EXPECT_EQ(BoxEntries(), 1);
    EXPECT_TRUE(PixelIs(101, 101, kFrameBytes));
    EXPECT_EQ(m->TextWin.Page.PageWait, 1);

    // The same point as before the interruption lies in row 1, so the answer is its value 9.
    m->OnChoiceClick(120, 140);
    EXPECT_EQ(Var(3), 9);
}

TEST_F(ChoiceTest, WindowStateBlocksRoundTrip) {
    PopupWindow& p = m->TextWin.Popup;
    p.Texts = {Chars("ab") + "\xFE", Chars("c") + "\xFE"};
    p.Values = {4, -2};
    p.Ready = 1;
    p.AnswerMode = 2;
    p.AnswerVariable = 6;
    p.SizeValue = 30;
    p.CancelValue = 8;
    p.Continued = 1;
    p.X = 12;
    p.RowHeight = 25;
    p.Centred = 1;
    p.SaveState();
    PopupWindow loaded;
    // Cleared first, so that the 1 expected after loading can only come from LoadState.
    loaded.Redraw = 0;
    loaded.SetBlock(p.Buffer().data(), p.Buffer().size());
    loaded.LoadState();
    EXPECT_EQ(loaded.Texts, p.Texts);
    EXPECT_EQ(loaded.Values, p.Values);
    EXPECT_EQ(loaded.CancelValue, 8);
    EXPECT_EQ(loaded.Continued, 1);
    EXPECT_EQ(loaded.Redraw, 1) << "a loaded choice draws its rows again";
    p.SaveExtraState();
    // Eleven ints of 4 bytes, 44 in all: the second save replaces the first block in the buffer
    // and does not append to it.
    EXPECT_EQ(p.Buffer().size(), 11 * 4);
    loaded.SetBlock(p.Buffer().data(), p.Buffer().size());
    loaded.LoadExtraState();
    EXPECT_EQ(loaded.X, 12);
    EXPECT_EQ(loaded.RowHeight, 25);
    EXPECT_EQ(loaded.Centred, 1);

    // A damaged block: a text count far beyond the bytes, then nothing.
    const uint8_t damaged[] = {0xFF, 0xFF, 0xFF, 0x7F, 3, 0, 0, 0};
    // The first four bytes, low byte first, read as 0x7FFFFFFF texts and the next four as a length
    // of 3 with no characters behind it. At most one text can result, and every later field is
    // missing.
    CSelectWin short_;
    short_.CancelValue = 5;
    short_.SetBlock(damaged, int32_t(sizeof damaged));
    short_.LoadState();
    EXPECT_LE(short_.Texts.size(), 1u);
    EXPECT_EQ(short_.CancelValue, 5) << "a missing int keeps its value";
}

namespace {
// A state block of ints and counted texts.
struct Block {
    std::vector<uint8_t> bytes;
    // Writes the low byte first whatever the host's byte order; the cast to unsigned keeps the
    // shifts well defined for negative values.
    Block& Int(int32_t v) {
        for (int k = 0; k < 4; ++k) bytes.push_back(uint8_t(uint32_t(v) >> (8 * k)));
        return *this;
    }
    // The byte count goes before the characters and there is no terminator, so a reader has to
    // trust or bound that count.
    Block& Text(const std::string& t) {
        Int(int32_t(t.size()));
        bytes.insert(bytes.end(), t.begin(), t.end());
        return *this;
    }
    template <typename W>
    void Into(W& w) const {
        w.SetBlock(bytes.data(), int32_t(bytes.size()));
    }
};
}  // namespace

TEST_F(ChoiceTest, DamagedChoiceBlocksAreBounded) {
    // 70 texts: 64 rows are kept and the fields after the texts still line up.
    Block rows;
    rows.Int(70);
    for (int i = 0; i < 70; ++i) rows.Text(Chars("ab") + "\xFE");
    // The first 2 is the count of values. If the reader stopped at text 64 without passing over
    // the other six, it would take the length of text 65 for this count.
    rows.Int(2).Int(4).Int(-2);                                // values
    rows.Int(1).Int(2).Int(6).Int(30).Int(8).Int(1);            // ready .. continued
    CSelectWin w;
    rows.Into(w);
    w.LoadState();
    EXPECT_EQ(w.Texts.size(), 64u);
    EXPECT_EQ(w.Values, (std::vector<int32_t>{4, -2}));
    EXPECT_EQ(w.AnswerVariable, 6);
    EXPECT_EQ(w.CancelValue, 8);
    EXPECT_EQ(w.Continued, 1);

    // Positions, sizes and the slot count at the ends of the int range.
    constexpr int32_t kBig = INT32_MAX, kSmall = INT32_MIN, kMax = CSelectWin::kMaxCoordinate;
    SelectpopWindow& list = m->TextWin.Selectpop;
    Block slots;
    for (int32_t v : {0, 0, kBig, kSmall, kBig, kBig, 0, kBig, kSmall, kBig, kBig}) slots.Int(v);
    slots.Into(list);
    list.LoadExtraState();
    EXPECT_EQ(list.SlotCount, 64);
    EXPECT_EQ(list.RowHeight, kMax);
    EXPECT_EQ(list.X, kMax);
    // INT32_MIN is bounded to -kMax, so the range is the same on both sides of 0.
    EXPECT_EQ(list.BoxTop, -kMax);
    m->BuildSelectpopStrip(-1, nullptr);  // the strip built for the bounded count
    // 64 x 40 = 2560: the height follows the rebuilt strip's pitch of 40, not the huge RowHeight
    // that was loaded.
    EXPECT_EQ(list.BoxRect().Height(), 64 * 40);

    PopupWindow& p = m->TextWin.Popup;
    p.Texts = {Chars("ab") + "\xFE"};
    Block box;
    // No int in this block is 0, so the zeros expected below for RowHeight, Measured and Centred
    // are not plain copies of its values.
    for (int32_t v : {kBig, kBig, kSmall, kSmall, kBig, kBig, 7, kBig, kBig, kSmall, 5}) box.Int(v);
    box.Into(p);
    p.LoadExtraState();
    EXPECT_EQ(p.X, kMax);
    EXPECT_EQ(p.TextLeft, -kMax);
    EXPECT_EQ(p.RowHeight, 0);
    EXPECT_EQ(p.Measured, 0) << "a flag other than 1 is 0";
    EXPECT_EQ(p.Centred, 0);
    // Measured again at the held position: the border sums stay in range.
    p.X = kBig;
    ASSERT_EQ(p.MeasureBox(0, 19, 20), 1);
    // The text starts one border of 10 right of X. X counts as kMax here, because INT32_MAX + 10
    // would overflow.
    EXPECT_EQ(p.TextLeft, 10 + kMax);
}
