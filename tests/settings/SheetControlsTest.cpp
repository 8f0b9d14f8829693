// The settings sheet's pages as the player meets them: the values copied in,
// the read-outs, the tabs, the refresh-rate list.
#include <gmock/gmock.h>

#include "tests/settings/SheetFixture.h"

using ::testing::ElementsAre;

// The values are set on the engine before the sheet opens, since the pages copy them in at that
// moment. The three volumes differ from one another, so a slider fed from the wrong one shows up
// at once.
TEST_F(SheetTest, PagesOpenWithTheEngineSettings) {
    Start();
    Sound& audio = Audio();
    audio.BgmVolume = -1200;
    audio.VoiceVolume = -300;
    audio.EffectVolume = -4000;
    audio.VoiceSkipEnabled = 1;
    Engine().KeptSettings.EffectOn = 0;
    Engine().TextWin.MsPerChar = Engine().TextWin.MsPerCharSetting = 50;
    Engine().TextWin.AutoModeDelay = 150;
    Engine().TextWin.AutoModeOn = 1;
    Engine().KeptSettings.Transparency = 128;
    app->SoftwareScaling = 1;
    app->RefreshRates = {60, 75};
    // A place in the list and not a rate: 0 is the default entry, so 2 means the second collected
    // rate, 75.
    app->RefreshRateChoice = 2;

    // The checks live in the script, which would pass silently if it never ran; the flag proves
    // that it did.
    bool played = false;
    OpenSheet([&](Dialog& sheet) {
        played = true;
        EXPECT_EQ(sheet.Caption(), "設定");
        EXPECT_THAT(sheet.TabTexts(1022), ElementsAre("文字", "音声", "画面"));
        EXPECT_EQ(sheet.SelectedTab(1022), 0);
        EXPECT_TRUE(sheet.PageVisible(kTextPage));
        EXPECT_FALSE(sheet.PageVisible(kSoundPage));
        EXPECT_FALSE(sheet.PageVisible(kScreenPage));

        Dialog& sound = *sheet.Page(kSoundPage);
        // The three volume sliders share one range, and each position is the volume plus 5000.
        for (int32_t id : {1009, 1010, 1011}) {
            EXPECT_EQ(sound.SliderMin(id), 0);
            EXPECT_EQ(sound.SliderMax(id), 5000);
        }
        EXPECT_EQ(sound.SliderPos(1009), 3800);  // music -1200 + 5000
        EXPECT_EQ(sound.SliderPos(1010), 1000);  // effects
        EXPECT_EQ(sound.SliderPos(1011), 4700);  // voice
        EXPECT_TRUE(sound.IsChecked(1013));
        EXPECT_FALSE(sound.IsChecked(1014));
        EXPECT_TRUE(sound.IsChecked(1015));
        EXPECT_TRUE(sound.IsChecked(1025));

        Dialog& text = *sheet.Page(kTextPage);
        EXPECT_EQ(text.SliderMax(1009), 250);
        EXPECT_EQ(text.SliderMax(1010), 250);
        // Both text sliders hold 250 minus the delay, so a shorter delay lies further up: 250 - 50
        // = 200 here and 250 - 150 = 100 for the automatic mode.
        EXPECT_EQ(text.SliderPos(1009), 200);
        EXPECT_EQ(text.SliderPos(1010), 100);
        EXPECT_TRUE(text.IsChecked(1013));
        // The read-outs give the delay and not the position, padded with zeros to four digits for
        // the text speed and to three for the automatic mode.
        EXPECT_EQ(text.ControlText(1039), "0050 msec");
        EXPECT_EQ(text.ControlText(1040), "150 msec");

        Dialog& screen = *sheet.Page(kScreenPage);
        EXPECT_THAT(screen.ComboItems(1027), ElementsAre("default (60Hz)", "60Hz", "75Hz"));
        EXPECT_EQ(screen.ComboSelection(1027), 2);
        EXPECT_EQ(screen.SliderMax(1009), 255);
        EXPECT_EQ(screen.SliderPos(1009), 128);
        // 128 of 255 is 50.2 %, shown without the fraction.
        EXPECT_EQ(screen.ControlText(1039), "50 ％");
        // 1082 and 1083 are the two kinds of scaling, of which 1083 stands for SoftwareScaling 1.
        EXPECT_FALSE(screen.IsChecked(1082));
        EXPECT_TRUE(screen.IsChecked(1083));
        sheet.PressEscape();
    });
    EXPECT_TRUE(played);
    EXPECT_THAT(backend->DialogsShown(), ElementsAre(kSheet));
    // Cancelling a sheet on which nothing was moved leaves the engine's values as they were.
    EXPECT_EQ(audio.BgmVolume, -1200);
    EXPECT_EQ(Engine().TextWin.MsPerChar, 50);
}

// The text page shows 250 minus the position, so 130 reads 120 and 5 reads 245. The screen page
// shows position * 100 / 255 rounded down: 51 gives 20, and 254, at 99.6, gives 99, so only the
// very end reads 100.
TEST_F(SheetTest, ReadOutsFollowTheSliders) {
    Start();
    // The ids 1009 and 1039 occur on both pages, so a case has to name its page as well.
    struct Case {
        int32_t page, slider, readout, position;
        const char* shown;
    } cases[] = {
        {kTextPage, 1009, 1039, 250, "0000 msec"}, {kTextPage, 1009, 1039, 0, "0250 msec"},
        {kTextPage, 1009, 1039, 130, "0120 msec"}, {kTextPage, 1010, 1040, 100, "150 msec"},
        {kTextPage, 1010, 1040, 250, "000 msec"},  {kTextPage, 1010, 1040, 5, "245 msec"},
        {kScreenPage, 1009, 1039, 255, "100 ％"}, {kScreenPage, 1009, 1039, 128, "50 ％"},
        {kScreenPage, 1009, 1039, 254, "99 ％"},  {kScreenPage, 1009, 1039, 0, "0 ％"},
        {kScreenPage, 1009, 1039, 51, "20 ％"},
    };
    OpenSheet([&](Dialog& sheet) {
        // The cases share one opening of the sheet, so each slider keeps its last position while
        // the others move. The check after the loop relies on it: the text speed stays where its
        // third case put it, at 130.
        for (const Case& c : cases) {
            Dialog& page = *sheet.Page(c.page);
            page.DragSlider(c.slider, c.position);
            EXPECT_EQ(page.ControlText(c.readout), c.shown) << c.page << " " << c.slider << " at " << c.position;
        }
        // Only the moved slider's read-out changes.
        EXPECT_EQ(sheet.Page(kTextPage)->ControlText(1039), "0120 msec");
        sheet.PressEscape();
    });
}

// Tabs count from 0: text, sound, screen. Three visits leave by Escape, OK and the close box.
// Unlike the values on the pages, the tab is kept even when the sheet is cancelled.
TEST_F(SheetTest, TheSheetOpensOnTheTabItWasClosedOn) {
    Start();
    OpenSheet([](Dialog& sheet) {
        sheet.ChooseTab(1022, 2);
        EXPECT_TRUE(sheet.PageVisible(kScreenPage));
        EXPECT_FALSE(sheet.PageVisible(kTextPage));
        EXPECT_FALSE(sheet.PageVisible(kSoundPage));
        sheet.PressEscape();
    });
    OpenSheet([](Dialog& sheet) {
        EXPECT_EQ(sheet.SelectedTab(1022), 2);
        EXPECT_TRUE(sheet.PageVisible(kScreenPage));
        EXPECT_FALSE(sheet.PageVisible(kTextPage));
        sheet.ChooseTab(1022, 1);
        EXPECT_TRUE(sheet.PageVisible(kSoundPage));
        sheet.PressEnter();
    });
    OpenSheet([](Dialog& sheet) {
        EXPECT_EQ(sheet.SelectedTab(1022), 1);
        EXPECT_TRUE(sheet.PageVisible(kSoundPage));
        EXPECT_FALSE(sheet.PageVisible(kScreenPage));
        sheet.CloseBox();  // the close box remembers the tab too
    });
    EXPECT_EQ(Engine().SettingsSheet.CurrentTab, 1);
}

// The default entry comes first in each list, followed by the collected rates. With none collected
// a single 60Hz takes their place, so the list looks just as it does when 60 is the only rate
// found.
TEST_F(SheetTest, RefreshRateListWithAndWithoutCollectedRates) {
    Start();
    struct Case {
        std::vector<int32_t> rates;
        std::vector<std::string> items;
    } cases[] = {
        {{}, {"default (60Hz)", "60Hz"}},
        {{59, 75}, {"default (60Hz)", "59Hz", "75Hz"}},
        {{60}, {"default (60Hz)", "60Hz"}},
    };
    for (const Case& c : cases) {
        // Set before each opening, because the list is filled anew when the sheet opens.
        app->RefreshRates = c.rates;
        OpenSheet([&](Dialog& sheet) {
            EXPECT_EQ(sheet.Page(kScreenPage)->ComboItems(1027), c.items);
            sheet.PressEscape();
        });
    }
}

// A selection of -1 means that no entry is chosen. OK must not store it as a place in the list, so
// the choice stays at 2. The second visit shows that a real selection, 1 for 59Hz, still goes
// through.
TEST_F(SheetTest, ARefreshRateListWithNothingSelectedKeepsTheOldChoice) {
    Start();
    app->RefreshRates = {59, 75};
    app->RefreshRateChoice = 2;
    OpenSheet([](Dialog& sheet) {
        sheet.Page(kScreenPage)->SelectComboItem(1027, -1);
        sheet.PressEnter();
    });
    EXPECT_EQ(app->RefreshRateChoice, 2);
    OpenSheet([](Dialog& sheet) {
        sheet.Page(kScreenPage)->ChooseComboItem(1027, 1);
        sheet.PressEnter();
    });
    EXPECT_EQ(app->RefreshRateChoice, 1);
}

TEST_F(SheetTest, MenuCommandAndTabKeyOpenTheSheet) {
    Start();
    backend->MenuCommand(32813);
    // Lets the loop handle the menu's sheet before the key is pressed, so that the two openings
    // are counted one after the other.
    RunLoop(2);
    backend->KeyDown(platform::VK_TAB);
    backend->KeyUp(platform::VK_TAB);
    RunLoop(2);
    EXPECT_THAT(backend->DialogsShown(), ElementsAre(kSheet, kSheet));
}
