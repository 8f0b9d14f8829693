/*
 * Packs a small game from text sources and generated pictures, launches the engine on it and
 * checks the commands that read tables and arrays or draw numbers and gauges. SetUp leaves a
 * running engine; each test then puts values in variables, feeds commands through Lines and looks
 * at variables, frame pixels and the records kept in Draw. What one Lines call draws stays on
 * screen for the next, so later expectations in a test rest on the earlier ones.
 */
#include <fstream>

#include "tests/executive/SceneBuilder.h"
#include "tests/support/GameFolderFixture.h"
#include "tools/PictureWriter.h"
#include "tools/packlib/Manifest.h"

namespace {

using scene::A;
using scene::Builder;
using scene::N;

// These must match the order of the picture lines in game.txt; moving a line there means
// renumbering here.
constexpr int32_t kDigitStrip = 0;  // picture entries in manifest order
constexpr int32_t kGauge = 1;
constexpr int32_t kOpaqueStrip = 2;
// Bit 24 lies above the 0xRRGGBB range, so no digit or gauge colour can equal this value.
constexpr uint32_t kClear = 0x01000000;  // a transparent pixel

// The colour (0xRRGGBB) of digit d in the strip.
uint32_t DigitColour(int d) { return uint32_t(20 + d * 20) << 16 | 0x6400u | uint32_t(200 - d * 10); }
constexpr uint32_t kGaugeColour = 0x10C040;

// The colour depends on the column alone, so all rows are alike. Bytes are appended row by row as
// red, green, blue, alpha; the casts drop bit 24, so kClear comes out as 0, 0, 0, 0.
picturewriter::RgbaImage Image(int w, int h, const std::function<uint32_t(int x)>& colourAt) {
    picturewriter::RgbaImage image;
    image.width = w;
    image.height = h;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint32_t c = colourAt(x);
            uint8_t alpha = c == kClear ? 0 : 255;
            for (uint8_t v : {uint8_t(c >> 16), uint8_t(c >> 8), uint8_t(c), alpha}) image.rgba.push_back(v);
        }
    return image;
}

// A 320 x 240 game with AV 3, a 'q' and a 't' table, a digit strip of ten
// 10 x 10 digits and a 100 x 10 gauge; scene 0 only loops, and the tests hand
// their own lines to the running engine.
class PackedTables : public GameFolderTest {
protected:
    // The order matters: the sources must be on disk before BuildGameFolder reads them, and the
    // packed result must exist before Launch.
    void SetUp() override {
        GameFolderTest::SetUp();
        // Table 0 has three columns and two rows, table 1 two columns and one row.
        Write("tables.txt", "table 3\nrow 1 2 3\nrow 4 5 6\ntable 2\nrow -8 9\n");
        // Array 2 gets 10, 20, 30 at indices 0 to 2 and array 7 gets 70 at index 0. Key 2 also
        // falls among the keys 1..3 that AV 3 makes, so only key 7 adds to the count.
        Write("arrays.txt", "array 2 10 20 30\narray 7 70\n");
        Write("scene0.txt", "@loop\nLineRestart @loop\n");
        // Digits with a transparent column at each cell's edges, and the same
        // strip opaque.
        WritePicture("digits.png", Image(100, 10, [](int x) {
            // Column 34 has remainder 4 and shows digit 3; columns 30 and 39 are the clear edges
            // of that same cell.
            return x % 10 == 0 || x % 10 == 9 ? kClear : DigitColour(x / 10);
        }), true);
        WritePicture("gauge.png", Image(100, 10, [](int) { return kGaugeColour; }), false);
        WritePicture("opaque.png", Image(100, 10, [](int x) { return DigitColour(x / 10); }), false);
        Write("game.txt",
              "caption tables\ndefine W: 320\ndefine H: 240\ndefine L: 4\ndefine NV: 20\ndefine GV: 5\n"
              "define AV: 3\ntable q tables.txt\ntable t arrays.txt\npicture c digits.png\n"
              "picture c gauge.png\npicture c opaque.png\nscene 0 scene0.txt\n");
        pack::BuildGameFolder((folder / "src" / "game.txt").string(), folder.string());
        Launch();
    }
    void WritePicture(const std::string& name, const picturewriter::RgbaImage& image, bool withAlpha) {
        const picturewriter::Bytes png = picturewriter::WritePng(image, withAlpha);
        // Binary mode keeps the PNG bytes free of newline translation, and the temporary stream
        // closes at the end of the statement, so the file is complete before packing.
        std::ofstream(folder / "src" / name, std::ios::binary)
            .write(reinterpret_cast<const char*>(png.data()), std::streamsize(png.size()));
    }
    // Runs the lines in the engine, one script step each.
    void Lines(const Builder& b) {
        MainExecutive& e = Engine();
        e.Archives.Scene() = b.Build();
        e.Operands.LineFinished = 1;
        // One step per command line: the loop stops before the engine could step past the end of
        // the built scene.
        for (int i = 0; i < b.Count(); ++i) e.Step(0, nullptr);
        ASSERT_EQ(e.EngineRunning, 1);
    }
    int32_t Var(int32_t n) { return Engine().GetVariable(n); }
    uint32_t Pixel(int x, int y) {
        const CDraw& d = Engine().Draw;
        // The frame is stored bottom row first, three bytes a pixel in the order blue, green, red.
        // Pixel(5, 5) in the 320 x 240 frame is at ((240 - 1 - 5) * 320 + 5) * 3 = 224655.
        const uint8_t* p = d.Pixels + (size_t(d.ScreenHeight - 1 - y) * size_t(d.ScreenWidth) + size_t(x)) * 3;
        return uint32_t(p[2]) << 16 | uint32_t(p[1]) << 8 | p[0];
    }
    // The colours of the row's pixels x0, x0 + 10, ... below x1.
    std::vector<uint32_t> Cells(int x0, int x1, int y) {
        std::vector<uint32_t> cells;
        // Sampling column 5 of each cell avoids the clear columns 0 and 9. Cells(110, 160, 25)
        // reads x = 115, 125, 135, 145 and 155.
        for (int x = x0; x < x1; x += 10) cells.push_back(Pixel(x + 5, y));
        return cells;
    }
    // Counts in the draw list itself, so a display whose record is gone but whose layer entry
    // stayed behind would still be noticed.
    int TopLayerEntries() {
        int n = 0;
        for (const auto& [layer, e] : Engine().Draw.Layers) n += layer == 3;
        return n;
    }
};

TEST_F(PackedTables, ArraysStartFromTheArchiveAndAreRebuiltAtTheResetToTitle) {
    ScriptArrayMap& arrays = Engine().ScriptArrays;
    EXPECT_EQ(arrays.size(), 4u) << "keys 1..3 and the 't' array 7";
    EXPECT_TRUE(arrays.at(1).empty());
    EXPECT_EQ(arrays.at(2), (std::map<int32_t, int32_t>{{0, 10}, {1, 20}, {2, 30}}));
    // The store of -4 comes last, so variable 1 still receives 20; it leaves a changed element for
    // the reset to undo, as key 12 does below.
    Lines(Builder().Cmd(125, {N(2), N(1), A(1)}).Cmd(125, {N(7), N(0), A(2)}).Cmd(124, {N(2), N(1), N(-4)}));
    EXPECT_EQ(Var(1), 20);
    EXPECT_EQ(Var(2), 70);
    arrays[12][5] = 1;

    Engine().ResetToTitle();
    EXPECT_EQ(arrays.size(), 4u);
    EXPECT_EQ(arrays.at(2).at(1), 20) << "the archive's value again";
    EXPECT_EQ(arrays.count(12), 0u);
}

TEST_F(PackedTables, TableGetReadsThePackedScriptTables) {
    ASSERT_EQ(Engine().Archives.NumberTables.size(), 2u);
    // Gives the first command its column through a variable: table 0, column 2, row 1 is 6.
    Engine().SetVariable(10, 2);
    Lines(Builder()
              .Cmd(137, {N(0), A(10), N(1), A(1)})  // column 2 of row 1
              .Cmd(137, {N(1), N(0), N(0), A(2)})
              .Cmd(137, {N(0), N(3), N(0), A(3)})   // column K
              .Cmd(137, {N(0), N(0), N(2), A(4)})   // row M
              .Cmd(137, {N(2), N(0), N(0), A(5)}));  // no table 2
    EXPECT_EQ(Var(1), 6);
    EXPECT_EQ(Var(2), -8);
    EXPECT_EQ(Var(3), 0);
    EXPECT_EQ(Var(4), 0);
    EXPECT_EQ(Var(5), 0);
}

TEST_F(PackedTables, ANumberEndsAtItsAnchorAndAShorterOneWipesTheOldDigits) {
    const uint32_t background = Pixel(5, 5);
    Engine().SetVariable(1, 305);
    Lines(Builder().Cmd(140, {N(150), N(20), A(1), N(kDigitStrip)}));
    // The anchor is the exclusive right edge: three digits of 10 pixels fill x = 120 to 149,
    // leaving the cells at 110 and 150 as background.
    EXPECT_EQ(Cells(110, 160, 25),
              (std::vector<uint32_t>{background, DigitColour(3), DigitColour(0), DigitColour(5), background}));
    ASSERT_EQ(Engine().Draw.NumberDisplays.size(), 1u);
    const LayerEntry entry = Engine().Draw.NumberDisplays[0].Entry;
    // The number is built from the anchor, y * 800 + x * 600 + 10000, here 116000.
    EXPECT_EQ(entry.PictureNumber, 20 * 800 + 150 * 600 + 10000);
    EXPECT_EQ(entry.Layer, 3);
    EXPECT_EQ(entry.Visible, 1);

    // Emptied so that the rectangle popped below can only come from the second drawing.
    Engine().DirtyRects.Clear();
    Engine().SetVariable(1, 7);
    Lines(Builder().Cmd(140, {N(150), N(20), A(1), N(kDigitStrip)}));
    EXPECT_EQ(Cells(110, 160, 25), (std::vector<uint32_t>{background, background, background, DigitColour(7), background}));
    EXPECT_EQ(TopLayerEntries(), 1);
    EXPECT_EQ(Engine().Draw.NumberDisplays.size(), 1u);
    platform::Rect queued;
    ASSERT_TRUE(Engine().DirtyRects.Pop(queued));
    // The 7 alone needs x = 140 to 149; the rectangle must reach back to 120 to erase the 3 and
    // the 0.
    EXPECT_EQ(queued, (platform::Rect{120, 20, 150, 30})) << "the wider old area is shown again";

    EXPECT_EQ(Pixel(140, 25), background) << "the strip's transparent column";

    // A second anchor is a record of its own; variable -1 takes one off.
    Lines(Builder().Cmd(140, {N(60), N(100), A(1), N(kDigitStrip)}).Cmd(140, {N(150), N(20), A(-1), N(0)}));
    EXPECT_EQ(Pixel(145, 25), background);
    // The anchor (60, 100) puts the single digit at x = 50 to 59.
    EXPECT_EQ(Pixel(55, 105), DigitColour(7));
    ASSERT_EQ(Engine().Draw.NumberDisplays.size(), 1u);
    EXPECT_EQ(Engine().Draw.NumberDisplays[0].X, 60);
    EXPECT_EQ(TopLayerEntries(), 1);

    // An opaque strip draws opaque digits.
    Engine().SetVariable(1, 42);
    Lines(Builder().Cmd(140, {N(300), N(200), A(1), N(kOpaqueStrip)}));
    EXPECT_EQ(Cells(280, 300, 205), (std::vector<uint32_t>{DigitColour(4), DigitColour(2)}));
    // Column 0 of the cell, which is clear in the other strip, carries the digit's colour here.
    EXPECT_EQ(Pixel(280, 205), DigitColour(4));
}

TEST_F(PackedTables, GaugesShowTheirShareAndGoAtZero) {
    const uint32_t background = Pixel(5, 5);
    struct Case {
        int32_t value;
        int32_t shown;  // pixels of the 100-pixel gauge
    };
    // A value of 1000 is the full gauge and fractions are cut off: 999 gives 99 pixels and 1 gives
    // none, while 2000 is held to 100.
    for (const Case& c : {Case{500, 50}, Case{2000, 100}, Case{1, 0}, Case{999, 99}}) {
        Engine().SetVariable(2, c.value);
        // 142 grows right from x = 20; 141 grows left from x = 300.
        Lines(Builder().Cmd(142, {N(20), N(100), A(2), N(kGauge)}).Cmd(141, {N(300), N(150), A(2), N(kGauge)}));
        // The loop runs ten pixels past both ends of a full gauge, so ink outside it fails too.
        for (int x = 10; x < 130; ++x)
            ASSERT_EQ(Pixel(x, 105), x >= 20 && x < 20 + c.shown ? kGaugeColour : background) << c.value << " " << x;
        for (int x = 190; x < 310; ++x)
            ASSERT_EQ(Pixel(x, 155), x >= 300 - c.shown && x < 300 ? kGaugeColour : background) << c.value << " " << x;
    }
    // Both gauges use one picture; a redraw of the screen keeps each in place.
    Engine().Draw.RedrawScreen();
    EXPECT_EQ(Pixel(25, 105), kGaugeColour);
    EXPECT_EQ(Pixel(295, 155), kGaugeColour);
    ASSERT_EQ(Engine().Draw.GaugeDisplays.size(), 2u);
    // Gauge numbers also come from the anchor; adding 30000 for command 142 and 20000 for 141
    // tells the two directions apart.
    EXPECT_EQ(Engine().Draw.GaugeDisplays[0].Entry.PictureNumber, 20 * 600 + 100 * 800 + 30000);
    EXPECT_EQ(Engine().Draw.GaugeDisplays[1].Entry.PictureNumber, 150 * 800 + 300 * 600 + 20000);

    // The same anchor is one record whichever command comes later.
    Engine().SetVariable(2, 300);
    // A value of 300 is 30 pixels, now drawn left of x = 20. The bar that 142 drew to the right
    // must vanish, as x = 25 shows.
    Lines(Builder().Cmd(141, {N(20), N(100), A(2), N(kGauge)}));
    EXPECT_EQ(Engine().Draw.GaugeDisplays.size(), 2u);
    EXPECT_EQ(Pixel(15, 105), kGaugeColour);
    EXPECT_EQ(Pixel(25, 105), background);

    Engine().SetVariable(2, 0);
    // Covers both ways of removal, a value of 0 and variable -1; the second also removes with 142
    // a gauge that 141 made.
    Lines(Builder().Cmd(141, {N(20), N(100), A(2), N(kGauge)}).Cmd(142, {N(300), N(150), A(-1), N(kGauge)}));
    EXPECT_TRUE(Engine().Draw.GaugeDisplays.empty());
    EXPECT_EQ(TopLayerEntries(), 0);
    EXPECT_EQ(Pixel(15, 105), background);
    EXPECT_EQ(Pixel(295, 155), background);
}

}  // namespace
