/*
 * Runs CTextWin::Setup on a headless backend and checks the layout, colours, fonts and drawing
 * that come out of it. Each set-up test builds its definitions from one common set with a few
 * overrides, and changes the colours, font indices or font hooks of the window before calling
 * Setup, because Setup reads them. Message boxes land in the backend, where the tests can count
 * and read them. The drawing tests then write glyphs into a separate frame and inspect its bytes.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "tests/support/HeadlessFixture.h"
#include "textwindow/CTextWin.h"

namespace {

SystemDefinitions Definitions(std::initializer_list<std::pair<const char*, int>> values) {
    SystemDefinitions defs;
    for (auto [key, value] : {std::pair{"W:", 800}, {"H:", 600}, {"F:", 24}, {"N:", 2}, {"X:", 1}, {"Y:", 6},
                              {"AL:", 20}, {"AT:", 400}, {"AR:", 780}, {"AB:", 580}, {"M:", 4}, {"NL:", 30},
                              {"NT:", 30}, {"NR:", 770}, {"NB:", 570}, {"NM:", 18}})
        defs.Set(key, value);
    // The caller's values go in after the common ones, so an override such as F: 400 relies on a
    // later Set replacing the earlier value for the same key.
    for (auto [key, value] : values) defs.Set(key, value);
    return defs;
}

using TextWinSetup = HeadlessTest;

}  // namespace

TEST_F(TextWinSetup, TakesTheWindowLayoutAndColoursFromTheDefinitions) {
    CTextWin win;
    // Has to come before Setup, which derives other colours from it. DimmedColour, for one, is two
    // thirds of each channel rounded down: 200, 150, 31 become 133, 100, 20.
    win.TextColour = MakeColour(200, 150, 31);
    win.Setup(Definitions({}), "AH:\x81\x41", "AL:\x81\x5B", "WC:\x81\x42", 0);
    EXPECT_EQ(win.SetUpDone, 1);
    EXPECT_EQ(win.FontSize, 24);
    EXPECT_EQ(win.EdgeWidth, 2);
    EXPECT_EQ(win.CharSpacing, 3);
    EXPECT_EQ(win.LineSpacing, 6);
    EXPECT_EQ(win.LineHeight, 24);
    EXPECT_EQ(win.CellWidth, 23);
    EXPECT_EQ(win.Page.TextLayout, 0);
    EXPECT_EQ(win.MaxLineIndex, 3);
    EXPECT_EQ(win.Page.CursorX, 20);
    EXPECT_EQ(win.Page.CursorY, 400);
    EXPECT_EQ(win.Page.PageInProgress, 1);
    EXPECT_EQ(win.NormalTextColour, win.TextColour) << "a redraw keeps the configured colour";
    EXPECT_EQ(win.DimmedColour, MakeColour(133, 100, 20));
    EXPECT_EQ(win.VoicedPageColour, MakeColour(251, 121, 106));
    EXPECT_EQ(win.ColourTables[2][0], (7 * 0 + 200) / 8) << "red text table";
    EXPECT_EQ(win.BreakClassOf(0x815B), 2);
    EXPECT_TRUE(win.CheckWaitChar(0x8142));
    EXPECT_EQ(win.AltFontSize, 24);
    EXPECT_EQ(win.FrameKind, -1) << "frames come with the picture cache";
    ASSERT_TRUE(win.TextDc.HasBitmap());
    // 800 pixels of three bytes each, with no padding.
    EXPECT_EQ(win.TextDc.View().stride, 2400);

    // The stand-in for the definitions' font on a Debian system.
    ASSERT_GE(win.FontIndex0, 0);
    ASSERT_LT(win.FontIndex0, int32_t(win.FaceNames.size()));
    EXPECT_EQ(win.FaceNames[size_t(win.FontIndex0)], "IPAゴシック");
    EXPECT_TRUE(backend->Boxes().empty());

    win.Setup(Definitions({{"F:", 40}, {"GM:", 1}}), "", "", "", 0);
    EXPECT_EQ(win.FontSize, 24) << "a second set-up changes nothing";
}

TEST_F(TextWinSetup, BringsDataIntoRange) {
    CTextWin win;
    // With both hooks returning no faces, the outcome does not depend on the fonts installed on
    // the machine.
    win.Fonts.Enumerate = [] { return std::vector<platform::FontFace>{}; };
    win.Fonts.EnumerateFallback = win.Fonts.Enumerate;
    win.Setup(Definitions({{"F:", 400}, {"N:", -3}, {"X:", -500}, {"Y:", -90}, {"AL:", -40}, {"AR:", 5000},
                           {"AT:", 300}, {"AB:", 100}, {"M:", 0}, {"GM:", 2}, {"W:", 320}, {"H:", 200}}),
              "", "", "", 0);
    EXPECT_EQ(win.FontSize, 150);
    EXPECT_EQ(win.EdgeWidth, 0);
    EXPECT_GE(win.CellWidth + win.CharSpacing, 1) << "the advance stays positive";
    EXPECT_GE(win.FontSize + win.LineSpacing, 1);
    // Left -40 rises to 0 and right 5000 drops to 320. Top 300 is cut to the screen height of 200,
    // and bottom 100, which would lie above the top, ends at 200 too, leaving a rectangle of no
    // height instead of a negative one.
    EXPECT_EQ(win.WindowTextRect, (platform::Rect{0, 200, 320, 200})) << "held to the 320 x 200 screen";
    EXPECT_EQ(win.WindowLineLimit, 0);
    EXPECT_EQ(win.Page.TextLayout, 2) << "any non-zero value is the novel layout";
    // The novel layout starts at NL:, which is 30; the window layout would start at the left edge
    // taken from AL:.
    EXPECT_EQ(win.Page.CursorX, 30);
    EXPECT_EQ(win.TextDc.View().width, 320) << "the game's own screen size";
    EXPECT_EQ(win.TextDc.View().height, 200);

    CTextWin small;
    small.Fonts = win.Fonts;
    small.Setup(Definitions({{"F:", 0}}), "", "", "", 0);
    EXPECT_EQ(small.FontSize, 2);
}

TEST_F(TextWinSetup, WithoutJapaneseFontsFallsBackAndSaysSo) {
    CTextWin win;
    // Only Enumerate is emptied. EnumerateFallback keeps its default, which is what lets the
    // drawing further down find a font even though the message is shown.
    win.Fonts.Enumerate = [] { return std::vector<platform::FontFace>{}; };
    win.Setup(Definitions({}), "", "", "", 0);
    ASSERT_EQ(backend->Boxes().size(), 1u);
    EXPECT_EQ(backend->Boxes()[0].text, "フォントが見つかりませんでした。");
    EXPECT_EQ(backend->Boxes()[0].title, "");
    EXPECT_EQ(backend->Boxes()[0].type, platform::MB_OK | platform::MB_ICONINFORMATION);
    EXPECT_TRUE(win.FaceNames.empty());

    // Drawing still works with the fallback font; with none at all it draws nothing.
    FrameBitmap frame;
    frame.Create(800, 600);
    win.Page.CursorX = win.Page.CursorY = 100;
    // The first byte of a character sits in the high half of the code, so the zero low half ends
    // the string after 'A'.
    win.DrawChar(frame.View(), 0, 0x4100, 1);  // 'A' as a one-byte string
    const FrameBuffer& f = frame.View();
    EXPECT_TRUE(std::any_of(f.bits, f.bits + 2400 * 600, [](uint8_t b) { return b != 0; }));

    CTextWin bare;
    bare.Fonts.Enumerate = bare.Fonts.EnumerateFallback = [] { return std::vector<platform::FontFace>{}; };
    bare.Setup(Definitions({}), "", "", "", 0);
    // The backend is shared by both windows, so this counts one box from win and one from bare.
    EXPECT_EQ(backend->Boxes().size(), 2u);
    bare.DrawChar(frame.View(), 0, 0x82A0, 0);
    bare.DrawRuby(8, 1, "\x82\xA0", frame.View());
}

TEST_F(TextWinSetup, FontIndexOutsideTheListUsesTheFirstFont) {
    for (int32_t index : {-1, 99}) {
        CTextWin win;
        std::vector<std::string> asked;
        win.Fonts.Enumerate = [] {
            return std::vector<platform::FontFace>{{"First", "First", 4, 128}, {"Second", "Second", 4, 128}};
        };
        // Notes the face that was asked for, then creates a font from a real face at the same
        // height, since First and Second are made-up names.
        win.Fonts.Create = [&](const platform::LogFont& lf) {
            asked.push_back(lf.faceName);
            return platform::CreateFont({lf.height, 0, 128, "IPAゴシック"});
        };
        win.FontIndex0 = 1;  // as a global save would set it
        win.FontIndex1 = index;
        win.FontIndex2 = index;
        win.Setup(Definitions({}), "", "", "", 0);
        ASSERT_EQ(asked.size(), 7u) << "three class fonts, their four-times fonts and the ruby font";
        EXPECT_EQ(asked[0], "Second");
        EXPECT_EQ(asked[2], "First") << index;
        EXPECT_EQ(asked[4], "First") << index;
    }
}

TEST(EnumTextFontProc, KeepsOnlyScalableShiftJisFontsUnderTheirFaceName) {
    CTextWin win;
    win.FontSize = 20;
    const platform::FontFace faces[] = {
        {"Good", "Good", 4, 128}, {"Raster", "Raster", 1, 128},   {"Latin", "Latin", 4, 0},
        {"@Good", "@Good", 4, 128}, {"Good", "Good Bold", 4, 128},
    };
    // Rejected faces return 1 as well: under the Windows enumeration convention a zero would stop
    // the listing, and later fonts would be lost. The last entry has an acceptable type and
    // character set but repeats the name Good, so it adds no second entry.
    for (const auto& f : faces) EXPECT_EQ(EnumTextFontProc(f, win), 1);
    ASSERT_EQ(win.FaceNames, std::vector<std::string>{"Good"});
    EXPECT_EQ(win.LogFonts[0].height, 20);
    EXPECT_EQ(win.LogFonts[0].width, 0);
}

TEST_F(TextWinSetup, RealFontGlyphsUseOnlyTheLayerColours) {
    CTextWin win;
    win.TextColour = 0xFFFFFF;
    win.ShadowColour = 0;
    win.Setup(Definitions({}), "", "", "", 0);
    FrameBitmap frame;
    frame.Create(800, 600);
    const FrameBuffer& f = frame.View();
    // Mid grey differs from both the white text and the black shadow, so every pixel can be told
    // apart as text, shadow or untouched. A blended edge pixel would match none of the three and
    // fail.
    std::fill(f.bits, f.bits + 2400 * 600, uint8_t(0x80));
    win.Page.CursorX = 50;
    win.Page.CursorY = 60;
    win.DrawChar(f, 0, 0x82A0, 1);  // plain path
    int white = 0, black = 0;
    for (int y = 0; y < 600; ++y)
        for (int x = 0; x < 800; ++x) {
            const uint8_t* p = f.At(x, y);
            const bool w = p[0] == 255 && p[1] == 255 && p[2] == 255, b = p[0] == 0 && p[1] == 0 && p[2] == 0;
            const bool back = p[0] == 0x80 && p[1] == 0x80 && p[2] == 0x80;
            ASSERT_TRUE(w || b || back) << x << "," << y;
            if (w || b) {
                // The glyph may reach one pixel left of and above the cursor at 50, 60. To the
                // right the limit is the edge width 2 plus the cell width 23 plus one, so x runs
                // from 49 to 75 and y from 59 to 83.
                ASSERT_TRUE(x >= 49 && x < 50 + 2 + 23 + 1 && y >= 59 && y < 60 + 24) << x << "," << y;
            }
            white += w;
            black += b;
        }
    EXPECT_GT(white, 20);
    EXPECT_GT(black, 20);
}
