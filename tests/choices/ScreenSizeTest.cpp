// The text, the pop-up and the slot strip laid out in the back buffer's own
// size: the same scene at another screen size draws the same pixels as at
// 800 x 600, moved with the screen's corner or centre.
#include <cstring>

#include "tests/choices/ChoiceFixture.h"

using namespace choicefixture;
using scene::A;
using scene::N;
using textfixture::Chars;

namespace {

// The text area 200 x 100 in from the bottom-right corner.
SystemDefinitions CornerText(int32_t w, int32_t h) {
    SystemDefinitions defs = textfixture::Definitions();
    defs.Set("AL:", w - 220);
    defs.Set("AT:", h - 110);
    defs.Set("AR:", w - 20);
    defs.Set("AB:", h - 10);
    return defs;
}

// A line of text (or none), then a pop-up at (w - 300, 20) with two rows.
scene::Builder TextAndPopup(int32_t w, bool text = true) {
    scene::Builder b;
    if (text) b.Msg(kKey, Chars("abcd"));
    b.Cmd(40, {N(w - 300), N(20), N(0)})
        .Cmd(41, {N(7)})
        .Msg(kKey, Chars("ab"))
        .Cmd(41, {N(9)})
        .Msg(kKey, Chars("cde"))
        .Cmd(42, {A(3), N(-1)});
    return b;
}

// Bottom-up BGR rows of a rectangle of the back buffer.
std::vector<uint8_t> Area(const CDraw& d, const platform::Rect& r) {
    std::vector<uint8_t> out;
    for (int32_t y = r.top; y < r.bottom; ++y) {
        const uint8_t* row = d.Pixels + (size_t(d.ScreenHeight - 1 - y) * size_t(d.ScreenWidth) + size_t(r.left)) * 3;
        out.insert(out.end(), row, row + size_t(r.Width()) * 3);
    }
    return out;
}

platform::Rect Moved(platform::Rect r, int32_t dx, int32_t dy) { return {r.left + dx, r.top + dy, r.right + dx, r.bottom + dy}; }

// FNV-1a over the whole back buffer.
uint64_t Fingerprint(const CDraw& d) {
    uint64_t hash = 1469598103934665603ull;
    for (size_t i = 0; i < size_t(d.ScreenWidth) * size_t(d.ScreenHeight) * 3; ++i)
        hash = (hash ^ d.Pixels[i]) * 1099511628211ull;
    return hash;
}

}  // namespace

class ScreenSizeTest : public ChoiceTest {
protected:
    void Show(int32_t w, int32_t h, const scene::Builder& b) {
        Start(w, h, CornerText(w, h));
        // A grey screen, so that the black ink shows.
        m->Draw.BackgroundColour = 0x404040;
        m->Draw.FillBackground();
        Load(b);
        RunToChoice();
    }
};

TEST_F(ScreenSizeTest, TextAndPopupFollowTheScreenCorner) {
    Show(800, 600, TextAndPopup(800));
    ASSERT_EQ(m->Mode, ModeChoice);
    // The text area, and the box with the area right of it.
    const platform::Rect text{580, 490, 780, 590};
    const platform::Rect box{500, 20, 800, 100};
    const std::vector<uint8_t> text800 = Area(m->Draw, text), box800 = Area(m->Draw, box);
    ASSERT_TRUE(PixelIs(501, 21, kFrameBytes));
    ASSERT_NE(text800, std::vector<uint8_t>(text800.size(), 0x40)) << "the text is drawn";

    for (auto [w, h] : {std::pair{640, 480}, {1024, 768}}) {
        SCOPED_TRACE(testing::Message() << w << " x " << h);
        Show(w, h, TextAndPopup(w));
        ASSERT_EQ(m->Mode, ModeChoice);
        EXPECT_EQ(Area(m->Draw, Moved(text, w - 800, h - 600)), text800);
        EXPECT_EQ(Area(m->Draw, Moved(box, w - 800, 0)), box800);
        EXPECT_EQ(m->TextWin.ChoiceRects.Rects().at(1), (platform::Rect{w - 290, 55, w - 290 + 60, 75}));
    }
}

TEST_F(ScreenSizeTest, SlotStripStandsAtTheScreenCentre) {
    Show(800, 600, SlotListScene());
    ASSERT_EQ(m->Mode, ModeChoice);
    const platform::Rect strip = m->TextWin.Selectpop.BoxRect();
    const std::vector<uint8_t> strip800 = Area(m->Draw, strip);
    for (auto [w, h] : {std::pair{640, 480}, {1024, 768}}) {
        SCOPED_TRACE(testing::Message() << w << " x " << h);
        Show(w, h, SlotListScene());
        ASSERT_EQ(m->Mode, ModeChoice);
        // x = (w - 100) / 2, y = (h - 2 x 40) / 2 - 80.
        const platform::Rect at{(w - 100) / 2, (h - 80) / 2 - 80, (w - 100) / 2 + 100, (h - 80) / 2};
        EXPECT_EQ(m->TextWin.Selectpop.BoxRect(), at);
        EXPECT_EQ(Area(m->Draw, at), strip800);
        m->OnChoiceClick(at.left + 10, at.top + 45);
        EXPECT_EQ(Var(3), 12);
    }
}

TEST_F(ScreenSizeTest, TinyAndHugeScreensClipEverything) {
    for (auto [w, h] : {std::pair{1, 1}, {7, 5}, {150, 90}, {4096, 24}, {24, 4096}}) {
        SCOPED_TRACE(testing::Message() << w << " x " << h);
        Show(w, h, TextAndPopup(w, false));
        EXPECT_EQ(m->Mode, ModeChoice);
        EXPECT_EQ(m->EngineRunning, 1);
        m->OnChoiceKey(0);
        EXPECT_EQ(Var(3), 7);
        Show(w, h, SlotListScene());
        EXPECT_EQ(m->Mode, ModeChoice);
        EXPECT_EQ(m->EngineRunning, 1);
    }
}

// The same page at 800 x 600 as captured before the drawers followed the
// screen size (captured again once characters without an edge width were
// drawn over their outline).
TEST_F(ScreenSizeTest, UsualScreenDrawsTheSameBytesAsBefore) {
    Show(800, 600, TextAndPopup(800));
    EXPECT_EQ(Fingerprint(m->Draw), 5286044235882571309u);
    Show(800, 600, SlotListScene());
    EXPECT_EQ(Fingerprint(m->Draw), 15128785883914289267u);
}
