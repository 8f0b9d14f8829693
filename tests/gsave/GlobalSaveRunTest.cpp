/*
 * Starts a packed game headless again and again on one folder and checks what its global save
 * carries from run to run, when it is written and which files stop a start. A test packs the game,
 * starts it, changes engine state directly or lets the scene run, and has the file written by a
 * close, a script command or SaveGlobal. NextRun must come before the next Start, so that nothing
 * but the file links the two runs. ReadSave waits for a pending write while an application exists,
 * so the bytes compared are those of a finished file.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "saves/AtomicFile.h"
#include "tests/gsave/GlobalSaveFixture.h"

namespace fs = std::filesystem;

namespace {
// Marks some lines read, sets a global variable and two flags, then loops.
const char kScene[] = R"scene(VarSet $1 1
VarSet $21 300
VarSet $25 -1
VarSet $-3 1
VarSet $-12 1
@end
LineRestart @end
)scene";

// Compared with the box text byte for byte. It is also the beginning of the longer message that
// the refusal test expects for a wrong version.
const char kUnrecognisedText[] = "グローバルセーブデータを正しく認識できませんでした。";
}  // namespace

TEST_F(GlobalSaveTest, WithoutAFileTheDefaultsStandAndTheCloseCreatesIt) {
    Pack(kScene);
    ASSERT_TRUE(Start());
    // The counter rises only when a file is read, so the first run has 0 and stores 0.
    EXPECT_EQ(Engine().StartupCounter, 0);
    EXPECT_EQ(Engine().TextWin.AutoModeDelay, 125);
    EXPECT_TRUE(backend->Boxes().empty());
    EXPECT_FALSE(fs::exists(SavePath()));
    CloseWithYes();
    ASSERT_TRUE(fs::exists(SavePath()));
    EXPECT_FALSE(fs::exists(folder / "gsave00.dat.tmp"));  // written through a renamed temporary file
}

// The first run stores counter 0; run 1 reads it as 1 and stores 1, run 2 reads 2 and stores 2,
// which are the bytes checked at the end.
TEST_F(GlobalSaveTest, EachStartCountsAndTheReadMarksVariablesAndFlagsSurvive) {
    Pack(kScene);
    ASSERT_TRUE(Start());
    RunLoop(30);
    // A copy, because NextRun destroys the engine that holds the marks.
    const auto marks = Engine().ReadMarks;
    ASSERT_FALSE(marks.at(0).empty());
    // The running game keeps the full value; only the file narrows it. 300 is 0x12C, whose low
    // byte 0x2C is 44.
    EXPECT_EQ(Engine().GetVariable(21), 300);
    CloseWithYes();

    for (int32_t run = 1; run <= 2; ++run) {
        NextRun();
        ASSERT_TRUE(Start());
        EXPECT_EQ(Engine().StartupCounter, run);
        EXPECT_EQ(Engine().ReadMarks, marks);
        // Checked before the loop runs, since the scene's opening lines would set 300 again.
        EXPECT_EQ(Engine().GetVariable(21), 44);   // 300 as one byte
        EXPECT_EQ(Engine().GetVariable(25), 255);  // -1 as one byte
        EXPECT_EQ(Engine().GetVariable(-3), 1);
        EXPECT_EQ(Engine().GetVariable(-12), 1);
        EXPECT_EQ(Engine().GetVariable(-2), 0);
        // Thirteen flags fill two bytes, and reading yields all 16 bits, so entries 13 to 15 exist
        // although the game defines no such flags. The count tests presence, not value.
        EXPECT_EQ(Engine().Archives.FlagVariables.count(15), 1u);  // the last byte's spare bits
        CloseWithYes();
    }
    EXPECT_EQ(ReadSave().substr(4, 4), std::string("\x02\0\0\0", 4));
}

TEST_F(GlobalSaveTest, EverySettingComesBackAtTheNextStart) {
    Pack(kScene);
    ASSERT_TRUE(Start());
    MainExecutive& m = Engine();
    app->SoftwareScaling = 1;
    m.KeptSettings.TextSpeedChoice = 32777;
    m.KeptSettings.VoiceOn = 0;
    m.KeptSettings.MusicOn = 0;
    m.KeptSettings.ScreenValues[1] = 8;
    m.KeptSettings.Transparency = 170;
    m.KeptSettings.CustomColours[15][1] = 0x00ABCDEF;
    m.KeptSettings.ScreenSecondValue = 3;
    m.SkipUnreadAllowed = 1;
    m.Audio.BgmVolume = -1200;
    m.Audio.VoiceVolume = -300;
    m.Audio.EffectVolume = -4000;
    m.Audio.LoopSoundVolume = -9000;  // lowered for a voice: the kept volume is saved
    m.Audio.KeptLoopSoundVolume = -700;
    m.Audio.LoopSoundLowered = 1;
    m.Audio.VoiceSkipEnabled = 1;
    m.Audio.DuckingEnabled = 1;
    m.Audio.LoopSoundEnabled = 0;
    m.TextWin.MsPerChar = 33;
    m.TextWin.MsPerCharSetting = 44;
    m.TextWin.AutoModeDelay = 200;
    m.TextWin.AutoModeOn = 1;
    m.TextWin.SmoothGlyphs = 0;
    m.TextWin.DropShadow = 1;
    m.TextWin.Outline = 0;
    m.TextWin.DarkenCell = 1;
    m.TextWin.TextColour = 0x00102030;
    m.TextWin.ShadowColour = 0x00405060;
    m.SkipCutsEffects = 1;
    m.EffectsOff = 1;
    m.SaveGlobal();
    const std::string first = ReadSave();
    app->SoftwareScaling = 0;  // the close writes again, with what the engine holds then
    NextRun();

    ASSERT_TRUE(Start());
    MainExecutive& n = Engine();
    // Expecting 1 although the field was set to 0 after SaveGlobal shows that this start took its
    // value from the file.
    EXPECT_EQ(app->SoftwareScaling, 1);
    EXPECT_EQ(n.KeptSettings.TextSpeedChoice, 32777);
    // The kept switches reach the audio as well: voice and music were stored off, while the effect
    // switch was left alone.
    EXPECT_EQ(n.Audio.VoiceEnabled, 0);
    EXPECT_EQ(n.Audio.EffectEnabled, 1);
    EXPECT_EQ(n.Audio.BgmEnabled, 0);
    EXPECT_EQ(n.KeptSettings.ScreenValues[1], 8);
    EXPECT_EQ(n.KeptSettings.Transparency, 170);
    EXPECT_EQ(n.KeptSettings.CustomColours[15][1], 0x00ABCDEFu);
    EXPECT_EQ(n.KeptSettings.ScreenSecondValue, 3);
    EXPECT_EQ(n.SkipUnreadAllowed, 1);
    EXPECT_EQ(n.Audio.BgmVolume, -1200);
    // Worked out again from the loaded music volume: -1200 + 10000 = 8800, times 0.9 is 7920, less
    // 10000 gives -2080.
    EXPECT_EQ(n.Audio.DuckedVolume, int32_t((-1200 + 10000) * 0.9 - 10000));
    EXPECT_EQ(n.Audio.VoiceVolume, -300);
    EXPECT_EQ(n.Audio.EffectVolume, -4000);
    EXPECT_EQ(n.Audio.LoopSoundVolume, -700);
    EXPECT_EQ(n.Audio.VoiceSkipEnabled, 1);
    EXPECT_EQ(n.Audio.DuckingEnabled, 1);
    EXPECT_EQ(n.Audio.LoopSoundEnabled, 0);
    // The tail's speeds come after the stored text-speed choice (10 ms).
    EXPECT_EQ(n.TextWin.MsPerChar, 33);
    EXPECT_EQ(n.TextWin.MsPerCharSetting, 44);
    EXPECT_EQ(n.TextWin.AutoModeDelay, 200);
    EXPECT_EQ(n.TextWin.AutoModeOn, 1);
    EXPECT_EQ(n.TextWin.SmoothGlyphs, 0);
    EXPECT_EQ(n.TextWin.DropShadow, 1);
    EXPECT_EQ(n.TextWin.Outline, 0);
    EXPECT_EQ(n.TextWin.DarkenCell, 1);
    EXPECT_EQ(n.TextWin.TextColour, 0x00102030u);
    EXPECT_EQ(n.TextWin.ShadowColour, 0x00405060u);
    EXPECT_EQ(n.SkipCutsEffects, 1);
    EXPECT_EQ(n.EffectsOff, 1);
    EXPECT_TRUE(backend->Boxes().empty());

    // Written again at once, the file differs only in the counter and the check word.
    n.SaveGlobal();
    std::string second = ReadSave();
    ASSERT_EQ(second.size(), first.size());
    EXPECT_EQ(second.substr(4, 4), std::string("\x01\0\0\0", 4));
    const size_t check = CheckAt(first);
    // The check word covers the counter, so both differ between the files. With the two patched
    // back, the comparison also covers every field that has no expectation of its own above.
    second.replace(4, 4, first.substr(4, 4));
    second.replace(check, 4, first.substr(check, 4));
    EXPECT_EQ(second, first);
}

TEST_F(GlobalSaveTest, RefusedFilesStopTheStartWithTheirMessageAndStayAsTheyAre) {
    Pack(kScene);
    ASSERT_TRUE(Start());
    CloseWithYes();
    const std::string good = ReadSave();
    std::string otherVersion = good;
    // The low byte of the version, 7 in the packed game.
    otherVersion[0] = 8;
    std::string editedFlags = good;
    // Flips flag 0 and leaves the check word as it was, so the two no longer agree.
    editedFlags[FlagsAt(good)] ^= 0x01;
    const std::string longText = std::string(kUnrecognisedText) + "\n\"gsave00.dat\"を削除後、再び起動してください";
    struct Case {
        const char* what;
        std::string file;
        std::string text;
    } cases[] = {
        {"another version", otherVersion, longText},
        {"three bytes: no version", good.substr(0, 3), longText},
        {"cut before the tail", good.substr(0, TailAt(good) - 1), kUnrecognisedText},
        {"cut inside the marks", good.substr(0, 70), kUnrecognisedText},
        {"the version alone", good.substr(0, 4), kUnrecognisedText},
        {"a flag edited by hand", editedFlags, kUnrecognisedText},
    };
    for (const Case& c : cases) {
        // Also empties the message queue, so the WM_CLOSE found below was posted by this start.
        NextRun();
        WriteSave(c.file);
        // The backend outlives the application and still lists the exit question and the boxes of
        // earlier cases, so only the increase is checked.
        const size_t boxes = backend->Boxes().size();
        EXPECT_FALSE(Start()) << c.what;
        ASSERT_EQ(backend->Boxes().size(), boxes + 1) << c.what;
        const auto& box = backend->Boxes().back();
        EXPECT_EQ(box.text, c.text) << c.what;
        EXPECT_EQ(box.title, "gsave game") << c.what;
        EXPECT_EQ(box.type, platform::MB_OK | platform::MB_ICONWARNING) << c.what;
        platform::Message posted;
        ASSERT_TRUE(platform::PeekMessage(posted)) << c.what;
        EXPECT_EQ(posted.message, platform::WM_CLOSE) << c.what;
        EXPECT_EQ(ReadSave(), c.file) << c.what;  // nothing repaired or rewritten
    }
}

TEST_F(GlobalSaveTest, AFileCutInsideTheTailStartsWithTheDefaultsAfterTheCut) {
    Pack(kScene);
    ASSERT_TRUE(Start());
    Engine().Audio.BgmVolume = -500;
    Engine().TextWin.AutoModeDelay = 90;
    CloseWithYes();
    const std::string file = ReadSave();
    WriteSave(file.substr(0, TailAt(file) + 4));  // the music volume only
    NextRun();
    const size_t boxes = backend->Boxes().size();  // the exit question
    ASSERT_TRUE(Start());
    EXPECT_EQ(Engine().Audio.BgmVolume, -500);
    // The saved 90 lies beyond the cut, so the default stands.
    EXPECT_EQ(Engine().TextWin.AutoModeDelay, 125);
    EXPECT_EQ(backend->Boxes().size(), boxes);
}

TEST_F(GlobalSaveTest, AFileThatCannotBeReadIsNotTakenForAFreshStart) {
    Pack(kScene);
    // A directory makes the path exist while opening it as a file fails, which must be told apart
    // from having no save at all.
    fs::create_directory(SavePath());  // there, but no file to read
    EXPECT_FALSE(Start());
    ASSERT_EQ(backend->Boxes().size(), 1u);
    EXPECT_EQ(backend->Boxes()[0].text, kUnrecognisedText);
}

TEST_F(GlobalSaveTest, AWriteThatFailsKeepsTheFileThere) {
    Pack(kScene);
    ASSERT_TRUE(Start());
    Engine().SaveGlobal();
    const std::string kept = ReadSave();
    // Set after ReadSave has waited for the first write, so that the fault meets the second one.
    InjectAtomicWriteFault(AtomicWriteStep::Create);  // the temporary file cannot be made
    Engine().Audio.BgmVolume = -2500;
    Engine().SaveGlobal();
    EXPECT_EQ(ReadSave(), kept);
}

TEST_F(GlobalSaveTest, TheCommandAndEverySceneCallWriteTheFile) {
    struct Case {
        const char* what;
        std::string scene0;
    } cases[] = {
        {"SaveGlobal", "VarSet $21 9\nSaveGlobal\n@end\nLineRestart @end\n"},
        {"SceneCall", "VarSet $21 9\nSceneCall 1\n@end\nLineRestart @end\n"},
    };
    for (const Case& c : cases) {
        NextRun();
        // Takes away the previous case's file, so the one found below was written by this case.
        // Removing a file that is not there is no error.
        fs::remove(SavePath());
        Pack(c.scene0, "Return\n");
        ASSERT_TRUE(Start()) << c.what;
        RunLoop(20);
        // The write may still be under way when the loop returns, so the file is looked for only
        // after the wait.
        Engine().WaitForGlobalSave();
        ASSERT_TRUE(fs::exists(SavePath())) << c.what;
        const std::string file = ReadSave();
        // NV is 20, so variable 21 is slot 21 - 20 = 1, and slots are four bytes each.
        EXPECT_EQ(uint8_t(file[GlobalsAt(file) + 4]), 9) << c.what;  // variable 21 is global slot 1
    }
}

// A scene whose marks hold only line key 5 writes five marks, the first four 0.
// Scene numbers may leave gaps (scenes 0 and 7 here): the marks of a scene
// numbered past the count of scenes are kept like any other.
TEST_F(GlobalSaveTest, ReadMarksOfASceneNumberedPastTheSceneCountSurvive) {
    // Scene 0 jumps straight on, so that lines are marked in scene 7. Pack cannot be used here
    // because it always numbers its scenes 0 and 1.
    Write("scene0.txt", "SceneJump 7\n");
    Write("scene7.txt", kScene);
    Write("game.txt", "caption gsave game\ndefine W: 800\ndefine H: 600\ndefine L: 8\ndefine NV: 20\n"
                      "define GV: 5\ndefine BV: 13\ndefine VR: 7\nscene 0 scene0.txt\nscene 7 scene7.txt\n");
    pack::BuildGameFolder((folder / "src" / "game.txt").string(), folder.string());
    ASSERT_TRUE(Start());
    RunLoop(30);
    const auto marks = Engine().ReadMarks.at(7);
    ASSERT_FALSE(marks.empty());
    CloseWithYes();
    NextRun();
    ASSERT_TRUE(Start());
    EXPECT_EQ(Engine().ReadMarks.at(7), marks);
}

TEST_F(GlobalSaveTest, MarksAreWrittenUpToTheLargestLineKey) {
    Pack(kScene);
    ASSERT_TRUE(Start());
    Engine().ReadMarks[0] = {{5, 1}};
    Engine().ReadMarks[1] = {};
    Engine().SaveGlobal();
    // From offset 60: two scenes, then a count of 5 for scene 0 with keys 1 to 4 as 0 and key 5 as
    // 1, then a count of 0 for scene 1. Key k is thus mark k - 1, and an empty scene still writes
    // its count.
    EXPECT_EQ(ReadSave().substr(60, 4 + 4 + 5 + 4), std::string("\x02\0\0\0\x05\0\0\0\0\0\0\0\x01\0\0\0\0", 17));
}

// The stored full-screen setting is what start-up enters full screen by.
TEST_F(GlobalSaveTest, TheStoredFullScreenIsEnteredAtStart) {
    Pack(kScene);
    // Offers a mode of the game's own 800 x 600, set before the first start and kept by the
    // backend for the second.
    backend->displayModes = {{800, 600, 32, 60}};
    ASSERT_TRUE(Start());
    // Only the field is set before saving, so the mode change checked at the end belongs to the
    // second start.
    app->FullScreen = 1;
    Engine().SaveGlobal();
    NextRun();
    ASSERT_TRUE(Start());
    EXPECT_EQ(app->FullScreen, 1);
    EXPECT_TRUE(backend->ModeChanged());
}
