#include <gtest/gtest.h>

#include "archives/LZW.h"
#include "compositor/CDraw.h"
#include "tests/frames/Pictures.h"
#include "tests/support/HeadlessFixture.h"
#include "textwindow/CTextWin.h"

using frametest::FrameListEntry;
using frametest::PictureEntry;
using frametest::Rgb;

namespace {

const std::vector<Rgb> kSquares = {{1, 0, 0}, {2, 0, 0}, {3, 0, 0}, {4, 0, 0}, {5, 0, 0},
                                   {6, 0, 0}, {7, 0, 0}, {8, 0, 0}, {9, 0, 0}};

// A packed game: picture 0 a 760 x 150 frame, 1 a 30 x 30 pop-up frame of
// nine squares, 2 a list slot, 3 a pop-up frame too small to cut (2 wide),
// 4 one too short for its squares (30 x 12); frame animation 0 the wait
// mark over pictures 2 and 4.
class FrameLoad : public HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        game.Scene(0, "msg 0 a\n");
        game.Add('b', PictureEntry(760, 150, {20, 30, 40}));
        game.Add('b', PictureEntry(30, 30, {0, 0, 0}, kSquares));
        game.Add('b', PictureEntry(200, 40, {90, 90, 90}));
        game.Add('b', PictureEntry(2, 40, {90, 90, 90}));
        game.Add('b', PictureEntry(30, 12, {90, 90, 90}));
        game.Add('c', FrameListEntry("frame 2 300\nframe 4 300\n"));
    }
    // Sets a window up from the packed game with these definitions.
    void SetUpWindow(std::vector<std::pair<std::string, int32_t>> values) {
        game.system.definitions = {{"W:", 800}, {"H:", 600}, {"F:", 24}, {"AL:", 40}, {"AT:", 460},
                                   {"AR:", 760}, {"AB:", 580}, {"M:", 4}};
        game.system.definitions.insert(game.system.definitions.end(), values.begin(), values.end());
        game.Write();
        lzw.OpenAndLoadStartScript(game.Dir());
        const SystemDefinitions& defs = lzw.Definitions();
        win.Setup(defs, lzw.BreakListAH(), lzw.BreakListAL(), lzw.WaitList(), 0, &lzw);
    }
    // Every pixel of the piece has the red value red.
    static bool Uniform(const CPicture& piece, uint8_t red) {
        for (size_t i = 0; i + 2 < piece.ColourPlane.size(); i += 3)
            if (piece.ColourPlane[i + 2] != red || piece.ColourPlane[i] != 0) return false;
        return !piece.ColourPlane.empty();
    }

    GameFolder game;
    LZW lzw;
    CTextWin win;
};

}  // namespace

TEST_F(FrameLoad, FramePictureStandsAtTheBottomWithTheWaitMarkAndChoicePictures) {
    SetUpWindow({{"T:", 0}, {"C:", 0}, {"P:", 1}, {"S:", 3}, {"US:", 77}});
    EXPECT_EQ(win.FrameKind, 0);
    EXPECT_EQ(win.FrameRect, (platform::Rect{0, 450, 760, 600}));
    PicturePtr frame = lzw.Pictures().Find(0);
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->Y, 450);
    EXPECT_EQ(frame->Rect.bottom, 600);

    ASSERT_NE(win.WaitMarkAnimation, nullptr);
    EXPECT_EQ(win.WaitMarkAnimation, lzw.FindAnimation(0));
    EXPECT_EQ(win.WaitMarkAnimation->Picture, 2);
    EXPECT_EQ(win.WaitMarkAnimation->Width, 200);

    EXPECT_EQ(lzw.Pictures().Find(3), nullptr) << "the slot pictures are not decoded at set-up";
    win.LoadSlotPictures();
    ASSERT_NE(lzw.Pictures().Find(3), nullptr);
    EXPECT_EQ(win.Selectpop.HighlightPicture, lzw.Pictures().Find(3));
    EXPECT_EQ(win.Selectpop.NormalPicture, nullptr) << "a missing picture is skipped";
    ASSERT_EQ(win.Popup.FramePicture, lzw.Pictures().Find(1));

    // The pop-up frame in nine pieces, row by row in storage order: the
    // picture's bottom row of squares first.
    EXPECT_EQ(win.Popup.PiecesCut, 1);
    EXPECT_EQ(win.Popup.Border, 10);
    ASSERT_EQ(win.Popup.FramePieces.size(), 9u);
    for (size_t k = 0; k < 9; ++k) {
        const CPicture& piece = *win.Popup.FramePieces[k];
        EXPECT_EQ(piece.Width, 10);
        EXPECT_EQ(piece.Height, 10);
        EXPECT_EQ(piece.CountByte, 233);
        EXPECT_TRUE(Uniform(piece, kSquares[(2 - k / 3) * 3 + k % 3].r)) << k;
    }
    // Built into a box, the frame keeps its way up: its top row of squares
    // along the box's top edge, its bottom row along the bottom.
    CDraw draw;
    PicturePtr box = draw.BuildFramedBox(60, 40, 10, win.Popup.FramePieces);
    ASSERT_EQ(box->Width, 60);
    ASSERT_EQ(box->Height, 50);
    auto redAt = [&](int32_t x, int32_t y) {
        return box->ColourPlane[(size_t(box->Height - 1 - y) * size_t(box->Width) + size_t(x)) * 3 + 2];
    };
    const int32_t columns[3] = {0, 25, 55}, rows[3] = {0, 25, 49};
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            EXPECT_EQ(redAt(columns[c], rows[r]), kSquares[size_t(r * 3 + c)].r) << r << ", " << c;

    // A second set-up loads nothing again.
    const int32_t uses = frame->UseCount;
    win.Setup(lzw.Definitions(), "", "", "", 0, &lzw);
    EXPECT_EQ(frame->UseCount, uses);
}

TEST_F(FrameLoad, PopUpFramesTooSmallForTheirPiecesAreNotCut) {
    SetUpWindow({{"T:", 0}, {"P:", 3}});
    EXPECT_NE(win.Popup.FramePicture, nullptr);
    EXPECT_EQ(win.Popup.PiecesCut, 0);
    EXPECT_TRUE(win.Popup.FramePieces.empty());

    CTextWin other;
    lzw.LoadPicture(4, 0, 0);
    other.Popup.FramePicture = lzw.Pictures().Find(4);
    other.Popup.SliceFramePicture();
    EXPECT_TRUE(other.Popup.FramePieces.empty()) << "30 x 12 holds no 10 x 10 squares in three rows";
}

TEST_F(FrameLoad, FrameNumbersBeyondThePicturesLoadNoFrame) {
    // A display object and the built-in frame maps come with their parts;
    // numbers beyond both load nothing, as do missing choice pictures.
    SetUpWindow({{"T:", 5000}, {"C:", 40}, {"P:", 60}, {"S:", -1}, {"US:", 61}});
    EXPECT_EQ(win.FrameKind, -1);
    EXPECT_EQ(win.WaitMarkAnimation, nullptr);
    EXPECT_EQ(win.Popup.FramePicture, nullptr);
    EXPECT_TRUE(win.Popup.FramePieces.empty());
    EXPECT_EQ(win.SetUpDone, 1);
}
