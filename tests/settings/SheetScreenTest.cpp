// The screen page's values at OK: full screen entered again with a changed
// kind or rate, and the transparency reaching a shown clickable map.
#include <gtest/gtest.h>

#include "settings/CopyLogFont.h"
#include "tests/clickmaps/MapEngineFixture.h"
#include "tests/settings/SheetFixture.h"

using platform::DisplayMode;

// SoftwareScaling 0 fills the screen by changing the display mode, 1 by stretching the window over
// the desktop in its own mode. Switching between them in full screen therefore needs a way out and
// in again, and the test goes both ways.
TEST_F(SheetTest, OkInFullScreenWithAnotherScalingLeavesAndEntersFullScreenAgain) {
    Start();
    backend->displayModes = {{800, 600, 32, 60}};
    app->SoftwareScaling = 0;
    app->ToggleFullScreen();
    ASSERT_EQ(app->FullScreen, 1);
    // The starting point for the checks below: full screen with scaling 0 has changed the mode.
    ASSERT_TRUE(backend->ModeChanged());

    OpenSheet([](Dialog& sheet) {
        sheet.Page(kScreenPage)->Click(1083);
        sheet.PressEnter();
    });
    EXPECT_EQ(app->FullScreen, 1);
    EXPECT_EQ(app->SoftwareScaling, 1);
    EXPECT_FALSE(backend->ModeChanged()) << "the desktop's mode is back";
    // The window covers the whole desktop of 1920 by 1080 instead of the game's 800 by 600.
    EXPECT_EQ(platform::GetClientRect(app->MainWindow().Handle()), (platform::Rect{0, 0, 1920, 1080}));

    OpenSheet([](Dialog& sheet) {
        sheet.Page(kScreenPage)->Click(1082);
        sheet.PressEnter();
    });
    EXPECT_EQ(app->FullScreen, 1);
    EXPECT_EQ(app->SoftwareScaling, 0);
    EXPECT_TRUE(backend->ModeChanged());
    EXPECT_EQ(backend->modeChanges.back(), (DisplayMode{800, 600, 32, 60}));
    // The request to enter full screen again is used up; if it stayed set, it would outlast the
    // sheet that made it.
    EXPECT_EQ(app->ReenterFullScreen, 0);
}

TEST_F(SheetTest, OkInFullScreenWithAnotherRateChangesTheModeAndAWindowStaysAWindow) {
    Start();
    backend->displayModes = {{800, 600, 32, 60}, {800, 600, 32, 75}};
    // Fills the list from the modes above, so its entries are the default, 60Hz and 75Hz, and
    // index 2 means 75.
    app->CollectRefreshRates();
    app->SoftwareScaling = 0;
    app->ToggleFullScreen();
    ASSERT_EQ(app->FullScreen, 1);
    // Only growth is asked for, not a number of changes, because leaving and entering full screen
    // may each add to the record.
    const size_t changes = backend->modeChanges.size();
    OpenSheet([](Dialog& sheet) {
        sheet.Page(kScreenPage)->ChooseComboItem(1027, 2);  // 75Hz
        sheet.PressEnter();
    });
    EXPECT_EQ(app->RefreshRateChoice, 2);
    ASSERT_GT(backend->modeChanges.size(), changes);
    EXPECT_EQ(backend->modeChanges.back().refreshRate, 75);
    EXPECT_EQ(app->FullScreen, 1);

    app->ToggleFullScreen();
    ASSERT_EQ(app->FullScreen, 0);
    // Counted after leaving full screen, which may itself change the mode. From here on OK has to
    // store the new scaling without adding an entry or entering full screen.
    const size_t windowed = backend->modeChanges.size();
    OpenSheet([](Dialog& sheet) {
        sheet.Page(kScreenPage)->Click(1083);
        sheet.PressEnter();
    });
    EXPECT_EQ(app->FullScreen, 0);
    EXPECT_EQ(app->SoftwareScaling, 1);
    EXPECT_EQ(app->ReenterFullScreen, 0);
    EXPECT_EQ(backend->modeChanges.size(), windowed);
}

// The map engine has no application: the sheet runs on the engine alone.
class SheetOverMapTest : public MapEngineTest {};

// Calls the dialog on the engine directly, as there is no application loop to take a key. The
// frame maps and the map itself must have the new value as soon as the sheet is closed.
TEST_F(SheetOverMapTest, TransparencyReachesTheShownClickableMapAndTheFrameMaps) {
    Start("ClickMapOpen 0 $1 1\n");
    RunUntilMapActive();
    FinishTransition();
    ASSERT_EQ(m->ClickMapActive, 1);
    m->TextWin.Shown = 1;  // the map takes the window's transparency only under a shown window
    backend->DriveNextDialog([](platform::HeadlessDialog& sheet) {
        ASSERT_NE(sheet.Page(169), nullptr);
        sheet.Page(169)->DragSlider(1009, 128);
        sheet.PressEnter();
    });
    m->RunSettingsDialog();
    EXPECT_EQ(m->KeptSettings.Transparency, 128);
    EXPECT_EQ(m->ObjectAlphaSetting(), 128);
    EXPECT_EQ(m->TextWin.WindowFrameMap.AlphaByte, 128);
    EXPECT_EQ(m->TextWin.NovelFrameMap.AlphaByte, 128);
    EXPECT_EQ(Map(0).AlphaByte, 128);
    // The sheet must leave the engine waiting for the player's choice on the map, as it was
    // before.
    EXPECT_EQ(m->Mode, ModeChoice);
    // The map's layer entries are looked at only after the transition has run out; before that
    // they need not be the final ones.
    FinishTransition();
    for (int owner : {1, 2}) {
        const auto entries = EntriesOf(owner);
        // Guards the entries[0] below, which would read past the end of an empty list.
        ASSERT_EQ(entries.size(), 1u) << owner;
        ASSERT_TRUE(entries[0].Picture);
        EXPECT_EQ(entries[0].Picture->AlphaOffset, 128) << owner;
    }
    EXPECT_EQ(Pixel(15, 15), kRed) << "the map is still on the screen";
    EXPECT_EQ(Pixel(85, 15), kBlue);
}

// The limit leaves room for a closing zero in the 32-byte name of a Windows LOGFONT. A cut may not
// split a character: 30 letters and a two-byte one make 32, so that character is dropped whole,
// while 29 and 2 make exactly 31 and fit.
TEST(CopyLogFontTest, CopiesTheRecordWithAFaceNameOfAtMost31Bytes) {
    struct Case {
        std::string face, copied;
    } cases[] = {
        {"IPAGothic", "IPAGothic"},
        {std::string(40, 'a'), std::string(31, 'a')},
        {std::string(31, 'b'), std::string(31, 'b')},
        // A two-byte character across byte 31 goes whole.
        {std::string(30, 'c') + "ゴ", std::string(30, 'c')},
        {std::string(29, 'd') + "ゴ", std::string(29, 'd') + "ゴ"},
    };
    for (const Case& c : cases) {
        platform::LogFont source{-24, 12, 128, c.face}, target;
        CopyLogFont(target, source);
        EXPECT_EQ(target.faceName, c.copied) << c.face;
        // The size and character set are checked in each case, so cutting the name must not
        // disturb the fields beside it.
        EXPECT_EQ(target.height, -24);
        EXPECT_EQ(target.width, 12);
        EXPECT_EQ(target.charSet, 128);
    }
}
