#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>

#include "app/VelamorApp.h"
#include "tests/support/DemoGameFixture.h"
#include "textwindow/MessageCodes.h"

namespace fs = std::filesystem;

namespace {

constexpr uint8_t kBack = 0x20;

// The demo game's message window.
class DemoWindow : public DemoGameTest {
protected:

    // Lays the message line out on one row from the text area's top-left:
    // plain pairs with DrawChar, ruby groups with DrawRuby over their base.
    // The number of ruby groups drawn.
    int DrawLine(CTextWin& win, const FrameBuffer& frame, const ScriptRecord& record) {
        const MessageText text = MessageText::Of(record);
        const int32_t advance = win.CellWidth + win.CharSpacing;
        win.Page.CursorX = win.Page.TextRectLeft;
        win.Page.CursorY = win.Page.TextRectTop;
        int groups = 0;
        for (int32_t p = 0; p + 1 < text.n;) {
            RubyGroup g;
            if (!ReadRubyGroup(text, p, g)) {
                win.DrawChar(frame, 0, text.PairAt(p), 0);
                win.Page.CursorX += advance;
                p += 2;
                continue;
            }
            std::string ruby;
            for (int32_t k = 0; k < 2 * g.r; ++k) ruby += char(text.At(g.rubyOffset + k));
            win.DrawRuby(advance * g.b / g.r, g.b, ruby, frame);
            for (int32_t k = 0; k < g.b; ++k) {
                win.DrawChar(frame, 0, text.PairAt(g.baseOffset + 2 * k), 0);
                win.Page.CursorX += advance;
            }
            p = g.end;
            ++groups;
        }
        return groups;
    }

};

// Pixels of exactly the colour inside the rectangle.
int CountColour(const FrameBuffer& f, const platform::Rect& r, uint32_t colour) {
    int count = 0;
    for (int32_t y = r.top; y < r.bottom; ++y)
        for (int32_t x = r.left; x < r.right; ++x) {
            const uint8_t* p = f.At(x, y);
            count += MakeColour(p[2], p[1], p[0]) == colour;
        }
    return count;
}

}  // namespace

TEST_F(DemoWindow, SetsUpFromTheDefinitionsAndDrawsALineWithRubyIntoTheBackBuffer) {
    MainExecutive& engine = app->Engine();
    CTextWin& win = engine.TextWin;
    ASSERT_EQ(win.SetUpDone, 1) << "initialisation sets the window up";
    EXPECT_EQ(win.FrameKind, 2);  // the two built-in frame maps
    ASSERT_NE(win.ActiveFrameMap, nullptr);
    EXPECT_EQ(win.ActiveFrameMap->Buttons.size(), 5u);  // skip, auto, log, save, load
    ASSERT_NE(win.WaitMarkAnimation, nullptr);
    EXPECT_GE(win.WaitMarkAnimation->FrameCount, 2);
    EXPECT_NE(engine.Archives.Pictures().Find(win.WaitMarkAnimation->Picture), nullptr);
    EXPECT_NE(win.Popup.FramePicture, nullptr);
    EXPECT_EQ(win.Popup.FramePieces.size(), 9u);
    ASSERT_GE(win.FontIndex0, 0) << "a Japanese font is installed";

    // The first message line of scene 0 that holds ruby.
    const ScriptLineList& scene = engine.Archives.Scene();
    int32_t line = 0;
    RubyGroup g;
    auto hasRuby = [&](const ScriptRecord& r) {
        if (r.text[0] != 'S') return false;
        const MessageText t = MessageText::Of(r);
        for (int32_t p = 0; p + 1 < t.n; p += 2)
            if (ReadRubyGroup(t, p, g)) return true;
        return false;
    };
    while (line < scene.RecordCount() && !hasRuby(scene.RecordAt(line))) ++line;
    ASSERT_LT(line, scene.RecordCount()) << "the demo shows ruby";

    CDraw& draw = engine.Draw;
    const FrameBuffer frame{draw.Pixels, draw.ScreenWidth, draw.ScreenHeight, draw.ScreenWidth * 3};
    std::fill(draw.Pixels, draw.Pixels + size_t(frame.stride) * size_t(frame.height), kBack);
    EXPECT_EQ(DrawLine(win, frame, scene.RecordAt(line)), 1);

    const platform::Rect text{win.Page.TextRectLeft, win.Page.TextRectTop, win.Page.TextRectRight,
                              win.Page.TextRectBottom};
    EXPECT_GT(CountColour(frame, text, win.TextColour), 50) << "ink of the characters";
    // The ruby stands above the first row, over the base characters.
    const platform::Rect above{text.left, text.top - win.CellWidth / 2, text.right, text.top};
    EXPECT_GT(CountColour(frame, above, win.TextColour), 0) << "ink of the ruby";
    // Nothing is drawn below the first row's line.
    const platform::Rect below{0, text.top + 2 * win.LineHeight, 800, 600};
    EXPECT_EQ(CountColour(frame, below, MakeColour(kBack, kBack, kBack)), below.Width() * below.Height());
}

// The player reads every line of the message window inside its frame: the
// text area of the window layout, the ruby row above its first line and the
// frame's buttons below its last line all lie within the frame picture
// (display object 11: its first cel in its state 0).
TEST_F(DemoWindow, TextRubyAndButtonsLieInsideTheWindowFrame) {
    MainExecutive& engine = app->Engine();
    CTextWin& win = engine.TextWin;
    ASSERT_NE(win.ActiveFrameMap, nullptr);
    const DisplayObject& object = *engine.Draw.DisplayObjects.at(11);
    const ObjectPosition at = object.StatePosition(0);
    const int32_t number = object.PlainCelPicture(1);  // the table's first cel
    engine.Archives.LoadPicture(number, at.x, at.y);
    PicturePtr picture = engine.Archives.Pictures().Find(number);
    ASSERT_NE(picture, nullptr);
    const platform::Rect frame{at.x, at.y, at.x + picture->Width, at.y + picture->Height};
    const int32_t border = 3;  // the frame picture's light edge

    // The page's last line starts WindowLineLimit line pitches below the first.
    const int32_t lastLine = win.WindowTextRect.top + win.WindowLineLimit * (win.LineHeight + win.LineSpacing);
    const platform::Rect text{win.WindowTextRect.left, win.WindowTextRect.top - win.CellWidth / 2,
                              win.WindowTextRect.right, lastLine + win.LineHeight};
    EXPECT_LT(lastLine + win.LineHeight + win.LineSpacing, win.WindowTextRect.bottom)
        << "the text area's bottom lets the page's last line start";
    EXPECT_GE(text.left, frame.left + border);
    EXPECT_GE(text.top, frame.top + border) << "the ruby row stands inside the frame";
    EXPECT_LE(text.right, frame.right - border);
    EXPECT_LE(frame.bottom, 600);
    for (const auto& button : win.ActiveFrameMap->Buttons) {
        EXPECT_GE(button->Rect.left, frame.left + border);
        EXPECT_LE(button->Rect.right, frame.right - border);
        EXPECT_GE(button->Rect.top, text.bottom) << "a button under the last line of text";
        EXPECT_LE(button->Rect.bottom, frame.bottom);
    }
}

// The frame's LOG button shows the backlog for a moment (scene 24) and goes
// back to the waiting page: its text stands in the window again and a click
// goes on with the story.
TEST_F(DemoWindow, ThePageComesBackAfterTheBacklogButton) {
    MainExecutive& engine = app->Engine();
    CTextWin& win = engine.TextWin;
    auto turn = [&](int turns) {
        for (int i = 0; i < turns; ++i) {
            backend->Advance(20);
            ASSERT_TRUE(app->LoopTurn());
        }
    };
    for (int i = 0; i < 2000 && win.Page.PageWait != 1; ++i) turn(1);
    ASSERT_EQ(win.Page.PageWait, 1) << "the first page waits";
    turn(10);
    CDraw& draw = engine.Draw;
    const FrameBuffer screen{draw.Pixels, draw.ScreenWidth, draw.ScreenHeight, draw.ScreenWidth * 3};
    const platform::Rect text{win.WindowTextRect.left, win.WindowTextRect.top, win.WindowTextRect.right,
                              win.WindowTextRect.top + 2 * (win.LineHeight + win.LineSpacing)};
    const int ink = CountColour(screen, text, win.TextColour);
    ASSERT_GT(ink, 50) << "the page's two lines";
    const std::string page = win.Page.PageText;

    backend->MouseMove(680, 585);
    turn(5);
    backend->LeftClick(680, 585);
    turn(150);  // the backlog's 1.5 s and the way back
    EXPECT_EQ(win.Page.PageText, page);
    EXPECT_EQ(win.Page.PageWait, 1) << "the page waits again";
    EXPECT_EQ(CountColour(screen, text, win.TextColour), ink) << "the same text on the screen";
    backend->LeftClick(400, 300);
    turn(100);
    EXPECT_NE(win.Page.PageText, page) << "the story goes on";
}
