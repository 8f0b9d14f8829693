#include <gtest/gtest.h>

#include <vector>

#include "compositor/CDraw.h"
#include "tests/support/HeadlessFixture.h"
#include "tests/support/TextWindowFixture.h"

using namespace textfixture;

namespace {

class RevealTest : public HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        draw.CreateBackBuffer(800, 600, 4);
        SetUpWindow(win, Definitions());
    }
    int Reveal(ScriptRecord& line, uint32_t frameTime = 16) {
        return win.RevealMessage(draw, 0, line, frameTime);
    }
    // Calls until the line is done or waits; the number of calls.
    int RevealUntilDone(ScriptRecord& line, uint32_t frameTime = 16, int limit = 200) {
        int calls = 0;
        while (calls < limit && Reveal(line, frameTime) != 0 && !win.PageWaitOn()) ++calls;
        return calls;
    }
    void PassPage() {
        win.NewPage();
        win.CommitPage();
        win.Page.PageWait = win.Page.PageEndPending = 0;
    }
    std::vector<uint8_t> Pixels() const {
        return {draw.Pixels, draw.Pixels + size_t(draw.ScreenWidth) * size_t(draw.ScreenHeight) * 3};
    }
    CDraw draw;
    CTextWin win;
};

TEST_F(RevealTest, OneCharacterPerCharacterTimeAndSurplusDropped) {
    win.MsPerChar = win.MsPerCharSetting = 50;
    ScriptRecord line = Message(Chars("abcd"));
    EXPECT_EQ(Reveal(line, 20), 1);
    EXPECT_TRUE(win.Page.PageText.empty());
    EXPECT_EQ(Reveal(line, 30), 1);
    EXPECT_EQ(win.Page.PageText, Chars("a"));
    EXPECT_EQ(Reveal(line, 500), 1);  // a long frame still shows one character
    EXPECT_EQ(win.Page.PageText, Chars("ab"));
    EXPECT_EQ(Reveal(line, 49), 1);   // the surplus of the long frame is gone
    EXPECT_EQ(win.Page.PageText, Chars("ab"));
    EXPECT_EQ(win.Page.TextDrawn, 1);
    EXPECT_FALSE(win.DirtyRect.IsEmpty());
}

TEST_F(RevealTest, WaitCharacterHoldsTheNextForTenCharacterTimes) {
    win.Lists.WaitChars = Chars("w");
    win.MsPerChar = win.MsPerCharSetting = 50;
    ScriptRecord line = Message(Chars("awb"));
    int elapsed = 0;
    while (win.Page.PageText.size() < 4) elapsed += 50, Reveal(line, 50);
    const int waitShown = elapsed;
    while (win.Page.PageText.size() < 6) elapsed += 50, Reveal(line, 50);
    EXPECT_EQ(elapsed - waitShown, 550);
}

TEST_F(RevealTest, InstantLineEndsInOneCallWithItsLineEnd) {
    ScriptRecord line = Message(Chars("abc"));
    EXPECT_EQ(Reveal(line), 0);
    EXPECT_EQ(win.Page.PageText, Chars("abc") + kLineEnd);
    EXPECT_EQ(win.Page.PageLineIndex, 1);
    EXPECT_EQ(win.Page.CursorX, 0);
    EXPECT_EQ(win.Page.CursorY, 24);
    EXPECT_EQ(win.Page.RevealPos, 0);
}

TEST_F(RevealTest, HiddenWindowFinishesTheLineUnseen) {
    win.Shown = 0;
    ScriptRecord line = Message(Chars("abc"));
    EXPECT_EQ(Reveal(line), 0);
    EXPECT_TRUE(win.Page.PageText.empty());
    win.CommitPage();
    EXPECT_EQ(win.Log.Count(), 0u);
}

TEST_F(RevealTest, NonMessageLineEndsAtOnce) {
    ScriptRecord line = ScriptRecord::FromText("M#N");
    win.Page.RevealPos = 6;
    EXPECT_EQ(Reveal(line), 0);
    EXPECT_EQ(win.Page.RevealPos, 0);
}

// The reveal's full-line test (x + 2 cells >= right) puts ten characters on a
// line; a line that fills it exactly stores no line end.
TEST_F(RevealTest, FullLineBreaksWithoutStoredLineEnd) {
    ScriptRecord twelve = Message(Chars("abcdefghijkl"));
    EXPECT_EQ(Reveal(twelve), 1);  // the line broke: one call per line
    EXPECT_EQ(win.Page.PageText, Chars("abcdefghij"));
    EXPECT_EQ(win.Page.PageLineIndex, 1);
    EXPECT_EQ(Reveal(twelve), 0);
    EXPECT_EQ(win.Page.PageText, Chars("abcdefghijkl") + kLineEnd);

    CTextWin exact;
    SetUpWindow(exact, Definitions());
    ScriptRecord ten = Message(Chars("abcdefghij"));
    EXPECT_EQ(exact.RevealMessage(draw, 0, ten, 16), 0);
    EXPECT_EQ(exact.Page.PageText, Chars("abcdefghij"));
    EXPECT_EQ(exact.Page.PageLineIndex, 1);
}

TEST_F(RevealTest, FullLastLineWaitsForThePage) {
    ScriptRecord line = Message(Chars("abcdefghijabcdefghijabcdefghijxy"));
    int calls = 0;
    while (Reveal(line) != 0 && !win.PageWaitOn() && ++calls < 10) {
    }
    EXPECT_TRUE(win.PageWaitOn());
    EXPECT_EQ(win.Page.PageEndPending, 1);
    EXPECT_EQ(win.Page.RevealPos, 60);
    PassPage();
    EXPECT_EQ(Reveal(line), 0);
    EXPECT_EQ(win.Log.Texts.back(), Chars("abcdefghijabcdefghijabcdefghij"));
    EXPECT_EQ(win.Page.PageText, Chars("xy") + kLineEnd);
}

// A line whose last character fills the page's last line is done; the next
// page starts on its first line.
TEST_F(RevealTest, LineFillingTheLastLineEndsWithThePageWait) {
    ScriptRecord line = Message(Chars("abcdefghijabcdefghijabcdefghij"));
    while (Reveal(line) == 1) {
    }
    EXPECT_TRUE(win.PageWaitOn());
    EXPECT_EQ(win.Page.RevealPos, 0);
    PassPage();
    ScriptRecord next = Message(Chars("k"));
    EXPECT_EQ(Reveal(next), 0);
    EXPECT_EQ(win.Page.PageText, Chars("k") + kLineEnd);
    EXPECT_EQ(win.Page.PageLineIndex, 1);
}

TEST_F(RevealTest, NoLineStartCharacterPullsThePreviousOne) {
    win.Lists.BreakListAH = Chars("z");
    // The tenth character would fill the line, and "z" after it may not start
    // the next: the tenth goes down with it.
    ScriptRecord line = Message(Chars("abcdefghijz"));
    EXPECT_EQ(Reveal(line), 0);
    EXPECT_EQ(win.Page.PageText, Chars("abcdefghi") + kLineEnd + Chars("jz") + kLineEnd);
}

// Two characters that may not begin a line (a full stop and a closing
// bracket) that would reach past the line go down together with the
// character before them: neither starts the next line.
TEST_F(RevealTest, RunOfNoLineStartCharactersPullsTheCharacterBeforeIt) {
    win.Lists.BreakListAH = Chars("y");
    win.Lists.BreakListAL = Chars("z");
    // "y" and "z" after "h" would reach the line's end: "h" takes them down.
    ScriptRecord line = Message(Chars("abcdefghyz"));
    EXPECT_EQ(Reveal(line), 0);
    EXPECT_EQ(win.Page.PageText, Chars("abcdefg") + kLineEnd + Chars("hyz") + kLineEnd);
    // Laid out without drawing, the line breaks at the same place.
    PassPage();
    win.Page.PageText.clear();
    ScriptRecord again = Message(Chars("abcdefghyz"));
    EXPECT_EQ(win.LayoutMessage(draw, 0, again, 16), 0);
    EXPECT_EQ(win.Page.PageText, Chars("abcdefg") + kLineEnd + Chars("hyz") + kLineEnd);
}

TEST_F(RevealTest, NoLineStartCharacterOnTheLastLineWaitsForANewPage) {
    win.Lists.BreakListAL = Chars("z");
    ScriptRecord line = Message(Chars("abcdefghijabcdefghijabcdefghijz"));
    while (Reveal(line) == 1 && !win.PageWaitOn()) {
    }
    EXPECT_TRUE(win.PageWaitOn());
    EXPECT_EQ(win.Page.PageText, Chars("abcdefghijabcdefghijabcdefghi"));
    PassPage();
    EXPECT_EQ(Reveal(line), 0);
    EXPECT_EQ(win.Page.PageText, Chars("jz") + kLineEnd);
    EXPECT_EQ(win.Page.CursorY, 24);
}

TEST_F(RevealTest, LineThatCannotFitTheRestOfThePageWaitsFirst) {
    ScriptRecord first = Message(Chars("abcdefghijabcdefghijab"));
    while (Reveal(first) != 0) {
    }
    EXPECT_EQ(win.Page.PageLineIndex, 3);  // the line end went past the last line
    EXPECT_TRUE(win.PageWaitOn());
    PassPage();
    ScriptRecord a = Message(Chars("abcdefghijabcdefghij"));
    while (Reveal(a) != 0) {
    }
    // The cursor stands at the start of the last line: twelve do not fit.
    EXPECT_EQ(win.Page.PageLineIndex, 2);
    ScriptRecord b = Message(Chars("abcdefghijkl"));
    EXPECT_FALSE(win.PageWaitOn());
    EXPECT_EQ(Reveal(b), 1);
    EXPECT_EQ(win.Page.PageInProgress, 0);
    EXPECT_EQ(win.Page.RevealPos, 0);
    win.BeginPageWait();
    EXPECT_TRUE(win.PageWaitOn());
}

TEST_F(RevealTest, RubyGroupAdvancesByItsBaseAndWraps) {
    ScriptRecord line = Message(Chars("a") + Ruby("xy", "b") + Chars("c"));
    EXPECT_EQ(Reveal(line), 0);
    EXPECT_EQ(win.Page.PageText, Chars("a") + Ruby("xy", "b") + Chars("c") + kLineEnd);

    CTextWin wrap;
    SetUpWindow(wrap, Definitions());
    ScriptRecord wide = Message(Chars("abcdefghi") + Ruby("x", "yz") + Chars("c"));
    EXPECT_EQ(wrap.RevealMessage(draw, 0, wide, 16), 0);
    // The group did not fit after nine characters: it starts line 2.
    EXPECT_EQ(wrap.Page.CursorY, 48);
    EXPECT_EQ(wrap.Page.PageText, Chars("abcdefghi") + Ruby("x", "yz") + Chars("c") + kLineEnd);
}

// With text shown at once, a line ending in a ruby group ends in the same
// call and draws nothing after the group.
TEST_F(RevealTest, LineEndingInRubyGroupEndsInTheSameCall) {
    for (int skip : {0, 1}) {
        CTextWin w;
        SetUpWindow(w, Definitions());
        w.SkipReveal = skip;
        w.MsPerChar = skip ? 50 : 0;
        ScriptRecord line = Message(Chars("a") + Ruby("xy", "bc"));
        EXPECT_EQ(w.RevealMessage(draw, 0, line, 16), 0) << skip;
        EXPECT_EQ(w.Page.PageText, Chars("a") + Ruby("xy", "bc") + kLineEnd) << skip;
        EXPECT_EQ(w.Page.PageLineIndex, 1) << skip;
    }
}

TEST_F(RevealTest, PacedLineEndingInRubyGroupEndsOnTheNextCall) {
    win.MsPerChar = win.MsPerCharSetting = 10;
    ScriptRecord line = Message(Ruby("xy", "bc"));
    EXPECT_EQ(Reveal(line, 10), 1);
    EXPECT_EQ(Reveal(line, 10), 0);
    EXPECT_EQ(win.Page.PageText, Ruby("xy", "bc") + kLineEnd);
}

TEST_F(RevealTest, RedrawReproducesTheRevealedPage) {
    ScriptRecord line = Message(Chars("abcdefghijklab") + Ruby("xy", "cd") + Chars("e"));
    while (Reveal(line) != 0) {
    }
    ASSERT_EQ(win.Page.PageLineIndex, 2);
    const std::vector<uint8_t> revealed = Pixels();
    const int32_t x = win.Page.CursorX, y = win.Page.CursorY, index = win.Page.PageLineIndex;
    draw.FillBackground();
    ASSERT_NE(Pixels(), revealed);
    EXPECT_EQ(win.RedrawPage(draw, 0), 1);
    EXPECT_EQ(Pixels(), revealed);
    EXPECT_EQ(win.Page.CursorX, x);
    EXPECT_EQ(win.Page.CursorY, y);
    EXPECT_EQ(win.Page.PageLineIndex, index);
    EXPECT_EQ(win.Redrawing, 0);
}

TEST_F(RevealTest, RedrawTakesTwoLineEndsAsOneBreak) {
    win.Page.PageText = Chars("ab") + kLineEnd + kLineEnd + Chars("c");
    win.RedrawPage(draw, 0);
    EXPECT_EQ(win.Page.PageLineIndex, 1);
    EXPECT_EQ(win.Page.CursorY, 24);
    EXPECT_EQ(win.Page.CursorX, 20);
}

// Page text can come from a save file: ruby counts that are negative, zero
// or run past the text end the redraw there.
TEST_F(RevealTest, RedrawStopsAtDamagedRubyGroups) {
    const std::string cases[] = {
        Chars("a") + std::string("\xFF\xFF\x80", 3) + Chars("bc"),
        Chars("a") + std::string("\xFF\xFF\x00", 3) + Chars("bc"),
        Chars("a") + std::string("\xFF\xFF\x01", 3) + Chars("b") + std::string("\x7F", 1) + Chars("c"),
        Chars("a") + std::string("\xFF\xFF\x01", 3) + Chars("b") + std::string("\xF0", 1) + Chars("c"),
        Chars("a") + std::string("\xFF\xFF\x7F", 3),
    };
    for (const std::string& text : cases) {
        win.Page.PageText = text;
        EXPECT_EQ(win.RedrawPage(draw, 0), 1);
        EXPECT_EQ(win.Page.CursorX, 20);  // only the "a" before the group was drawn
        EXPECT_EQ(win.Redrawing, 0);
    }
}

TEST_F(RevealTest, RedrawOverflowStartsANewPage) {
    win.Page.PageText = Chars("a") + kLineEnd + Chars("b") + kLineEnd + Chars("c") + kLineEnd + Chars("d");
    win.Page.PageEndPending = 0;
    win.RedrawPage(draw, 0);
    EXPECT_EQ(win.Page.PageLineIndex, 0);
    EXPECT_EQ(win.Page.CursorY, 0);
    EXPECT_EQ(win.Page.PageEndPending, 1);
}

// With "N:" 2 the layout and the redraw break a line one character earlier
// than the reveal, whose full-line test leaves the edge out.
TEST_F(RevealTest, FullLineTestsOfRevealLayoutAndRedraw) {
    const std::string text = Chars("abcdefghijkl");
    CTextWin reveal, layout, redraw;
    for (CTextWin* w : {&reveal, &layout, &redraw}) SetUpWindow(*w, Definitions(2, -1));
    ASSERT_EQ(reveal.CellWidth + reveal.CharSpacing, 20);
    ScriptRecord a = Message(text), b = Message(text);
    EXPECT_EQ(reveal.RevealMessage(draw, 0, a, 16), 1);
    EXPECT_EQ(reveal.Page.PageText.size(), 20u);
    EXPECT_EQ(layout.LayoutMessage(draw, 0, b, 16), 1);
    EXPECT_EQ(layout.Page.PageText.size(), 18u);
    redraw.Page.PageText = Chars("abcdefghij");
    redraw.RedrawPage(draw, 0);
    EXPECT_EQ(redraw.Page.PageLineIndex, 1);
    EXPECT_EQ(redraw.Page.CursorX, 20);  // "j" went to the second line
}

TEST_F(RevealTest, LayoutLaysTheWholeLineOutInOneCallWhileSkipping) {
    win.SkipReveal = 1;
    ScriptRecord line = Message(Chars("abcdefghijkl"));
    EXPECT_EQ(win.LayoutMessage(draw, 0, line, 16), 0);
    EXPECT_EQ(win.Page.PageText, Chars("abcdefghijkl") + kLineEnd);
    EXPECT_EQ(win.Page.PageLineIndex, 2);
    EXPECT_FALSE(win.PageWaitOn());
    const std::vector<uint8_t> blank = Pixels();
    draw.FillBackground();
    EXPECT_EQ(Pixels(), blank);  // nothing was drawn
}

TEST_F(RevealTest, PageEndCommitsThePageTextToTheBacklog) {
    ScriptRecord a = Message(Chars("ab")), b = Message(Chars("cd"));
    Reveal(a);
    Reveal(b);
    win.Page.VoiceId = 7;
    win.NewPage();
    win.CommitPage();
    ASSERT_EQ(win.Log.Count(), 1u);
    EXPECT_EQ(win.Log.Texts[0], Chars("ab") + kLineEnd + Chars("cd") + kLineEnd);
    EXPECT_EQ(win.Log.Heights[0], 48);
    EXPECT_EQ(win.Log.Voices[0], 7);
    EXPECT_EQ(win.Page.LastPageText, win.Log.Texts[0]);
    EXPECT_TRUE(win.Page.PageText.empty());
    EXPECT_EQ(win.Page.VoiceId, -1);
}

TEST_F(RevealTest, PageWaitNeedsALineAndRestoresTheSpeed) {
    win.MsPerCharSetting = 40;
    win.BeginPageWait();
    EXPECT_FALSE(win.PageWaitOn());
    win.Page.PageLineIndex = 1;
    win.BeginPageWait();
    EXPECT_TRUE(win.PageWaitOn());
    EXPECT_EQ(win.MsPerChar, 40);
    win.SuspendPageWait();
    EXPECT_FALSE(win.PageWaitOn());
    EXPECT_EQ(win.Page.PageWaitHeld, 1);
}

TEST_F(RevealTest, WaitMarkFollowsTheTextOrItsFixedPlace) {
    win.Page.CursorX = 40;
    win.Page.CursorY = 24;
    win.PlaceWaitIcon();
    EXPECT_EQ(win.WaitMarkX, 60);
    EXPECT_EQ(win.WaitMarkY, 24);
    win.Page.CursorX = 160;  // no room for the mark: start of the next line
    win.PlaceWaitIcon();
    EXPECT_EQ(win.WaitMarkX, 0);
    EXPECT_EQ(win.WaitMarkY, 48);
    win.WaitMarkFixedWindow = 1;
    win.WaitMarkWindowX = 300;
    win.WaitMarkWindowY = 90;
    win.PlaceWaitIcon();
    EXPECT_EQ(win.WaitMarkX, 300);
    EXPECT_EQ(win.WaitMarkY, 90);
    win.Page.TextLayout = 2;  // other layouts only restart the mark
    win.WaitMarkWindowX = 5;
    const int restarts = win.WaitMarkRestarts;
    win.PlaceWaitIcon();
    EXPECT_EQ(win.WaitMarkX, 300);
    EXPECT_EQ(win.WaitMarkRestarts, restarts + 1);
}

}  // namespace

// With "M:" 1 the page has only line 0: a line that fills it, exactly or
// with more to come, waits for the page instead of drawing over itself.
TEST_F(RevealTest, OneLineWindowWaitsWhenItsLineIsFull) {
    struct Case {
        std::string line, onFirstPage, onNextPage;
    };
    for (const Case& c : {Case{"abcdefghij", "abcdefghij", "k"}, Case{"abcdefghijkl", "abcdefghij", "kl"},
                          Case{"abc", "abc" , "k"}}) {
        SCOPED_TRACE(c.line);
        SystemDefinitions defs = Definitions();
        defs.Set("M:", 1);
        CTextWin w;
        SetUpWindow(w, defs);
        ScriptRecord line = Message(Chars(c.line));
        int calls = 0;
        while (w.RevealMessage(draw, 0, line, 16) != 0 && !w.PageWaitOn() && ++calls < 10) {
        }
        ASSERT_TRUE(w.PageWaitOn());
        EXPECT_EQ(w.Page.PageText.substr(0, 2 * c.onFirstPage.size()), Chars(c.onFirstPage));
        w.NewPage();
        w.CommitPage();
        w.Page.PageWait = w.Page.PageEndPending = 0;
        if (w.Page.RevealPos == 0) line = Message(Chars("k"));
        while (w.RevealMessage(draw, 0, line, 16) != 0 && ++calls < 20) {
        }
        EXPECT_EQ(w.Page.PageText.substr(0, 2 * c.onNextPage.size()), Chars(c.onNextPage));
        EXPECT_EQ(w.Log.Texts.back().substr(0, 2 * c.onFirstPage.size()), Chars(c.onFirstPage));
    }
}

// Laid out while skipping or revealed, a line ending in a ruby group ends
// alike: the same text with its line end, cursor and wait-mark place.
TEST_F(RevealTest, LineEndingInRubyGroupEndsAlikeLaidOutAndRevealed) {
    for (const std::string& text : {Chars("a") + Ruby("xy", "bc"), Chars("abcdefghijabcdefghijabcdefg") + Ruby("x", "hi")}) {
        CTextWin shown, laidOut;
        SetUpWindow(shown, Definitions());
        SetUpWindow(laidOut, Definitions());
        laidOut.SkipReveal = 1;
        laidOut.WaitMarkX = laidOut.WaitMarkY = -1;
        ScriptRecord a = Message(text), b = Message(text);
        int calls = 0;
        while (shown.RevealMessage(draw, 0, a, 16) != 0 && ++calls < 10) {
        }
        calls = 0;
        while (laidOut.LayoutMessage(draw, 0, b, 16) != 0 && ++calls < 10) {
        }
        EXPECT_EQ(laidOut.Page.PageText, shown.Page.PageText);
        EXPECT_EQ(laidOut.Page.PageText.substr(laidOut.Page.PageText.size() - 2), kLineEnd);
        EXPECT_EQ(laidOut.Page.PageLineIndex, shown.Page.PageLineIndex);
        EXPECT_EQ(laidOut.Page.CursorX, shown.Page.CursorX);
        EXPECT_EQ(laidOut.Page.CursorY, shown.Page.CursorY);
        EXPECT_EQ(laidOut.WaitMarkX, shown.WaitMarkX);
        EXPECT_EQ(laidOut.WaitMarkY, shown.WaitMarkY);
    }
    // After "a" and a two-character group the cursor stands at 60: the mark
    // one advance (20) after it.
    CTextWin w;
    SetUpWindow(w, Definitions());
    w.SkipReveal = 1;
    ScriptRecord line = Message(Chars("a") + Ruby("xy", "bc"));
    EXPECT_EQ(w.LayoutMessage(draw, 0, line, 16), 0);
    EXPECT_EQ(w.WaitMarkX, 80);
    EXPECT_EQ(w.WaitMarkY, 0);
}
