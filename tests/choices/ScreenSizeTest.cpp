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

// At 800 x 600 the page draws only where its layout puts things: every pixel
// off the text area, the pop-up box and the slot strip keeps the grey, each of
// them holds ink, and the box and the strip start with their pictures' bytes.
TEST_F(ScreenSizeTest, UsualScreenDrawsOnlyInsideItsAreas) {
    auto strayPixels = [&](const std::vector<platform::Rect>& areas) {
        int stray = 0;
        for (int32_t y = 0; y < 600; ++y)
            for (int32_t x = 0; x < 800; ++x) {
                bool inside = false;
                for (const platform::Rect& r : areas) inside |= x >= r.left && x < r.right && y >= r.top && y < r.bottom;
                const uint8_t* p = Pixel(x, y);
                if (!inside && (p[0] != 0x40 || p[1] != 0x40 || p[2] != 0x40)) ++stray;
            }
        return stray;
    };
    auto inked = [&](const platform::Rect& r) {
        for (int32_t y = r.top; y < r.bottom; ++y)
            for (int32_t x = r.left; x < r.right; ++x)
                if (Pixel(x, y)[0] != 0x40) return true;
        return false;
    };

    Show(800, 600, TextAndPopup(800));
    ASSERT_EQ(m->Mode, ModeChoice);
    const PopupWindow& popup = m->TextWin.Popup;
    ASSERT_NE(popup.BoxPicture, nullptr);
    const platform::Rect text{580, 490, 780, 590};
    const platform::Rect box{500, 20, 500 + popup.BoxPicture->Width, 20 + popup.BoxPicture->Height};
    EXPECT_LE(box.right, 800);
    EXPECT_EQ(strayPixels({text, box}), 0);
    EXPECT_TRUE(inked(text));
    EXPECT_TRUE(PixelIs(box.left, box.top, kFrameBytes));
    EXPECT_TRUE(PixelIs(box.right - 1, box.bottom - 1, kFrameBytes));

    Show(800, 600, SlotListScene());
    ASSERT_EQ(m->Mode, ModeChoice);
    // x = (800 - 100) / 2, y = (600 - 2 x 40) / 2 - 80; a row every 40 pixels.
    const platform::Rect strip{350, 180, 450, 260};
    EXPECT_EQ(strayPixels({strip}), 0);
    EXPECT_TRUE(PixelIs(strip.left, strip.top, kMarkedBytes) || PixelIs(strip.left, strip.top, kSlotBytes));
    EXPECT_TRUE(PixelIs(strip.left, strip.top + 40, kMarkedBytes) || PixelIs(strip.left, strip.top + 40, kSlotBytes));
}
