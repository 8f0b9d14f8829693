/*
 * Plays the demo game without a window and checks that saving and loading bring it back to the
 * same state. BuildSaveImage turns the running game into bytes in SaveImage, and QuickSave or
 * FinishSaveLoadDialog writes those bytes to a slot file, so a test has to build the image before
 * it saves. Snapshots taken before and after a load are compared to show what came back or stayed
 * as it was. Message boxes pile up in the backend's list, which is why the tests check its growing
 * size, and an answer has to be queued before the call that asks.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "platform/headless/HeadlessDialog.h"
#include "saves/AtomicFile.h"
#include "saves/SaveImageLayout.h"
#include "saves/SlotFiles.h"
#include "tests/saves/SaveBytes.h"
#include "tests/support/DemoGameFixture.h"

namespace fs = std::filesystem;

namespace {

// What a load must bring back: the screen's pictures, the text, the script
// position and the variables.
struct Snapshot {
    // The owner, the fifth value, tells which display object put the entry there; the frame test
    // uses it to find the message frame.
    std::vector<std::tuple<int32_t, int32_t, int32_t, int32_t, int32_t>> entries;  // layer, picture, x, y, owner
    std::string page;
    size_t backlogPages = 0;
    // The variables 1 and 5 and the mode are sampled along with the script position, so a whole
    // comparison also notices a load that touches only these.
    int32_t scene = 0, line = 0, var1 = 0, var5 = 0, mode = 0;
    std::vector<uint8_t> screen;

    // Compares every field, the pixels included, so one comparison can show that a refused load
    // changed nothing recorded here.
    bool operator==(const Snapshot& o) const = default;
};

class DemoSave : public DemoGameTest {
protected:
    // Time moves only through Advance, so a run does not depend on the speed of the machine. A
    // failing assertion leaves this helper only, and the calling test goes on.
    void Turn(uint32_t ms, int turns = 1) {
        for (int i = 0; i < turns; ++i) {
            backend->Advance(ms);
            ASSERT_TRUE(app->LoopTurn());
        }
    }
    void RunToPageWait() {
        // The limit of 3000 turns at 20 ms is 60 seconds of game time; a script that never reaches
        // a page wait then fails at the assertion instead of hanging. If the page already waits,
        // no turn is run.
        for (int i = 0; i < 3000 && Engine().TextWin.Page.PageWait != 1; ++i) Turn(20);
        ASSERT_EQ(Engine().TextWin.Page.PageWait, 1);
    }
    // Clicks through the waiting page and runs to the next page wait.
    void NextPage() {
        backend->LeftClick(400, 300);
        // These turns let the game take the click and leave the old page wait. Without them
        // RunToPageWait could find the old wait still set and return on the same page.
        Turn(20, 3);
        RunToPageWait();
    }
    // Records the game as it stands, without running a turn. The wait mark is left out of both the
    // entries and the pixels, since its current frame depends on when the snapshot is taken.
    Snapshot Take() {
        MainExecutive& e = Engine();
        Snapshot s;
        for (const auto& [layer, entry] : e.Draw.Layers)
            if (!IsWaitMark(entry.PictureNumber))
                s.entries.emplace_back(layer, entry.PictureNumber, entry.X, entry.Y, entry.Owner);
        s.page = e.TextWin.Page.PageText;
        s.backlogPages = e.TextWin.Log.Count();
        s.scene = e.CurrentScene;
        s.line = e.Archives.Scene().LineIndex;
        s.var1 = e.GetVariable(1);
        s.var5 = e.GetVariable(5);
        s.mode = e.Mode;
        // The screen without the wait mark, whose animation runs on its own.
        Engine().HideWaitIcon();
        // Copies three bytes for each pixel, so the snapshot keeps its own picture while the game
        // draws on.
        s.screen.assign(e.Draw.Pixels, e.Draw.Pixels + size_t(e.Draw.ScreenWidth) * e.Draw.ScreenHeight * 3);
        // The mark goes back on, so taking a snapshot does not leave the game without it.
        Engine().ShowWaitIcon();
        return s;
    }
    // The mark is an animation, so a picture belongs to it if it is one of its frames. With no
    // animation set, no picture counts as the mark.
    bool IsWaitMark(int32_t picture) {
        CAnimation* mark = Engine().TextWin.WaitMarkAnimation;
        if (!mark) return false;
        for (const AnimationFrame& f : mark->Frames)
            if (f.Picture == picture) return true;
        return false;
    }
    // Returns a copy, so a test can hold on to an image while a later BuildSaveImage replaces the
    // engine's own.
    std::string Image() {
        const ByteBuffer& b = Engine().SaveImage;
        return std::string(reinterpret_cast<const char*>(b.data()), size_t(b.size()));
    }
    // A missing file reads as an empty string, so a comparison with a real image fails without a
    // separate check.
    std::string Read(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    // Quick slots follow the hundred numbered ones in one sequence: n = 0 is sequence number 100.
    std::string QuickPath(int n) { return SlotFilePath(folder.string(), 100 + n); }
    // The pictures of the message window's frame map (display objects 11 to
    // 14, 18 and 19).
    static constexpr int32_t kFrameObjects[] = {11, 12, 13, 14, 18, 19};
    static bool IsFrameObject(int32_t object) {
        return std::find(std::begin(kFrameObjects), std::end(kFrameObjects), object) != std::end(kFrameObjects);
    }
    // Collects the cels of the frame objects that exist, each picture once and in rising order.
    // Numbers below zero can be among them; the caller skips those.
    std::set<int32_t> FramePictures() {
        std::set<int32_t> pictures;
        for (int32_t i : kFrameObjects)
            if (DisplayObject* o = Engine().Draw.Object(i)) pictures.insert(o->Cels.begin(), o->Cels.end());
        return pictures;
    }
};

// The image without what the moment of saving decides: the thumbnail, the
// time stamp, and the working line's read position (a load starts the line
// again from its beginning).
std::string WithoutStampAndThumbnail(const std::string& image, const EngineBlockShape& shape) {
    // The layout gives the offset of each field's bytes, just after its four-byte count, and the
    // cuts below rely on that.
    SaveImageLayout l;
    EXPECT_TRUE(ParseSaveImageLayout(reinterpret_cast<const uint8_t*>(image.data()), image.size(), l));
    const ByteSpan& engine = l.Blocks[EngineBlock];
    EngineBlockData block;
    DecodeEngineBlock(reinterpret_cast<const uint8_t*>(image.data()) + engine.At, engine.Size,
                      shape, block);
    // The stamp and the read position are blanked in the decoded block, because their places in
    // the bytes depend on the lengths of the texts before them.
    block.TimeStamp.clear();
    block.WorkingReadPos = 0;
    // Joins all up to the thumbnail's bytes, then the title's count up to the engine block, the
    // blanked block and the rest. With 57600 thumbnail bytes at 8 the title's bytes start at
    // 57612, so the second piece starts at 57608. The old counts stay in place, so the result
    // serves for comparison only and does not parse.
    return image.substr(0, l.Thumbnail.At) + image.substr(l.Title.At - 4, engine.At - l.Title.At + 4) +
           EncodeEngineBlock(block) + image.substr(engine.At + engine.Size);
}

// Where two images first differ; npos when they are the same.
size_t FirstDifference(const std::string& a, const std::string& b) {
    if (a == b) return std::string::npos;
    size_t i = 0;
    while (i < a.size() && i < b.size() && a[i] == b[i]) ++i;
    // If one string begins with the other, this is the shorter length: "ab" against "abc" gives 2.
    // A position also keeps a failure message short where whole images would flood it.
    return i;
}

}  // namespace

TEST_F(DemoSave, AQuickSaveAndQuickLoadBringTheGameBack) {
    RunToPageWait();
    NextPage();
    MainExecutive& e = Engine();
    // QuickSave writes the image built last and does not build one itself, so the image and the
    // snapshot have to be taken at the same point of the game.
    e.BuildSaveImage();
    const std::string image = Image();
    const Snapshot saved = Take();
    ASSERT_FALSE(saved.page.empty());
    ASSERT_FALSE(saved.entries.empty());

    e.QuickSave();
    // A quick save that succeeds shows no message.
    EXPECT_TRUE(backend->Boxes().empty());
    EXPECT_TRUE(Read(QuickPath(0)) == image);

    // Play on: other pages, pictures and variables.
    e.SetVariable(5, 99);
    NextPage();
    NextPage();
    // Without a real difference here, a load that did nothing would pass the checks below.
    ASSERT_NE(Take(), saved);

    // The question comes up inside QuickLoad, so its answer has to be waiting beforehand.
    backend->AnswerNext(platform::IDYES);
    e.QuickLoad();
    ASSERT_EQ(backend->Boxes().size(), 1u);
    EXPECT_EQ(backend->Boxes()[0].text, "ロードしますか？");
    EXPECT_EQ(backend->Boxes()[0].title, e.Caption + " （クイックロード）");
    const Snapshot loaded = Take();
    EXPECT_EQ(loaded.entries, saved.entries);
    EXPECT_EQ(loaded.page, saved.page);
    EXPECT_EQ(loaded.backlogPages, saved.backlogPages);
    EXPECT_EQ(loaded.scene, saved.scene);
    EXPECT_EQ(loaded.line, saved.line);
    // The 99 was set after the image was built, so the load has to take the variable back to 0.
    EXPECT_EQ(loaded.var5, 0);
    EXPECT_TRUE(loaded.screen == saved.screen) << "the screen differs after the load";

    // Saving again gives the same image apart from the moment of saving.
    e.BuildSaveImage();
    // The stamp, thumbnail and read position may differ between the two images; any other byte
    // that differs is state the load lost or changed, and the number reported is its offset in the
    // trimmed images.
    EXPECT_EQ(FirstDifference(WithoutStampAndThumbnail(Image(), e.EngineShape()),
                              WithoutStampAndThumbnail(image, e.EngineShape())), std::string::npos);

    // And the game goes on from there.
    NextPage();
    // Still the one question from the load: playing on brings up no further message.
    EXPECT_EQ(backend->Boxes().size(), 1u);
    EXPECT_EQ(e.EngineRunning, 1);
}

// The frame map's own pictures are not part of the saved scene: saving and
// loading again and again neither adds uses of them nor changes the screen.
TEST_F(DemoSave, SavesAndLoadsLeaveTheFramePicturesUsesAndTheScreenAlone) {
    RunToPageWait();
    MainExecutive& e = Engine();
    // The test needs a message window with a frame map on screen; otherwise the counts below would
    // have nothing to watch.
    ASSERT_EQ(e.TextWin.FrameKind, 2);
    ASSERT_TRUE(e.TextWin.Shown);
    // Per frame picture: the cache's use count and every frame object's own.
    auto uses = [&] {
        std::vector<std::pair<int32_t, int32_t>> counts;
        for (int32_t picture : FramePictures()) {
            if (picture < 0) continue;
            const PicturePtr p = e.Archives.Pictures().Find(picture);
            // A picture missing from the cache is noted as -1, which keeps it apart from a cached
            // picture with a use count of 0.
            counts.emplace_back(picture, p ? p->UseCount : -1);
            for (int32_t i : kFrameObjects) {
                const DisplayObject* o = e.Draw.Object(i);
                auto it = o->PictureUses.find(picture);
                counts.emplace_back(picture, it == o->PictureUses.end() ? 0 : it->second);
            }
        }
        // Pictures come in rising order and objects in the order of kFrameObjects, so two lists
        // can be compared place by place.
        return counts;
    };
    const auto usesBefore = uses();
    const Snapshot before = Take();
    ASSERT_TRUE(std::any_of(before.entries.begin(), before.entries.end(),
                            [](const auto& entry) { return IsFrameObject(std::get<4>(entry)); }))
        << "the frame map is on the layers";

    // Each round is compared with the state before the first one, so a use gained or lost in any
    // round shows at once and cannot be taken for the new normal.
    for (int round = 0; round < 4; ++round) {
        e.BuildSaveImage();
        if (round == 0) {
            // The drawing state's entries (seven ints each after their count)
            // name no frame object.
            SaveImageLayout l;
            ASSERT_TRUE(ParseSaveImageLayout(e.SaveImage.data(), size_t(e.SaveImage.size()), l));
            const uint8_t* drawing = e.SaveImage.data() + l.Blocks[DrawingBlock].At;
            const int32_t n = LoadInt(drawing);
            ASSERT_GT(n, 0);
            for (int32_t k = 0; k < n; ++k) {
                // An entry is 28 bytes long and its fifth int, 16 bytes in, is the owner. For k =
                // 1 it is read at 4 + 28 + 16 = 48 from the start of the block.
                const int32_t owner = LoadInt(drawing + 4 + 28 * k + 16);
                EXPECT_FALSE(IsFrameObject(owner)) << "entry " << k << " owned by " << owner;
            }
        }
        // Taking the frame off and putting it back leaves the live screen as it was.
        EXPECT_EQ(uses(), usesBefore) << "after saving, round " << round;
        // Loads straight from the image in memory; no file takes part in this test.
        e.ApplySaveImage();
        EXPECT_EQ(uses(), usesBefore) << "after loading, round " << round;
        const Snapshot after = Take();
        EXPECT_EQ(after.entries, before.entries) << "round " << round;
        EXPECT_TRUE(after.screen == before.screen) << "the screen differs, round " << round;
    }
}

TEST_F(DemoSave, QuickLoadAsksAndSaysWhenThereIsNothingToLoad) {
    RunToPageWait();
    MainExecutive& e = Engine();
    // The folder has no quick save yet, so a notice with a single OK button comes and no question.
    e.QuickLoad();
    ASSERT_EQ(backend->Boxes().size(), 1u);
    EXPECT_EQ(backend->Boxes()[0].text, "クイックセーブデータが見つかりません");
    EXPECT_EQ(backend->Boxes()[0].type, platform::MB_OK | platform::MB_ICONINFORMATION);

    e.BuildSaveImage();
    e.QuickSave();
    e.SetVariable(5, 42);
    backend->AnswerNext(platform::IDNO);
    e.QuickLoad();
    ASSERT_EQ(backend->Boxes().size(), 2u);
    EXPECT_EQ(backend->Boxes()[1].type, platform::MB_YESNO | platform::MB_ICONQUESTION);
    // The image was built before the 42 was set, so a load in spite of the No would have changed
    // it.
    EXPECT_EQ(e.GetVariable(5), 42);
}

TEST_F(DemoSave, ADamagedQuickSaveIsRefusedAndChangesNothing) {
    RunToPageWait();
    MainExecutive& e = Engine();
    e.BuildSaveImage();
    const std::string image = Image();
    // The game moves on from the saved point, so a refused load that applied even part of the
    // image would differ from the snapshot.
    NextPage();
    e.SetVariable(5, 7);
    const Snapshot before = Take();
    // The engine block's scene made one that this game lacks.
    SaveImageLayout l;
    ASSERT_TRUE(ParseSaveImageLayout(reinterpret_cast<const uint8_t*>(image.data()), image.size(), l));
    const ByteSpan& engine = l.Blocks[EngineBlock];
    EngineBlockData block;
    ASSERT_TRUE(DecodeEngineBlock(reinterpret_cast<const uint8_t*>(image.data()) + engine.At, engine.Size,
                                  e.EngineShape(), block));
    block.Scene = 4000;
    const std::string changed = EncodeEngineBlock(block);
    const int32_t n = int32_t(changed.size());
    // The cut at engine.At - 4 drops the old count too, and the new one is put in its place. The
    // framing stays whole, so only the scene number can cause the refusal.
    const std::string otherScene = image.substr(0, engine.At - 4) + std::string(reinterpret_cast<const char*>(&n), 4) +
                                   changed + image.substr(engine.At + engine.Size);

    struct Case {
        const char* what;
        std::string bytes;
        // The scan judges framing and version but not the scene. A file it rejects is as good as
        // absent, while the last case gets as far as the question and fails in the load itself.
        bool offered;  // the scan lists it as a save that can be loaded
    } cases[] = {
        {"cut", image.substr(0, image.size() - 3), false},
        {"empty", "", false},
        {"another version", savebytes::Ints({e.SaveVersion + 1}) + image.substr(4), false},
        {"a scene this game lacks", otherScene, true},
    };
    for (const Case& c : cases) {
        // The temporary stream closes at the end of this statement, so the bytes are in the file
        // before QuickLoad reads it.
        std::ofstream(QuickPath(0), std::ios::binary | std::ios::trunc) << c.bytes;
        const size_t boxes = backend->Boxes().size();
        backend->AnswerNext(platform::IDYES);
        e.QuickLoad();
        if (c.offered) {
            // Two boxes: the question, answered with Yes, and then the error.
            ASSERT_EQ(backend->Boxes().size(), boxes + 2) << c.what;
            EXPECT_EQ(backend->Boxes().back().text, "ロード失敗しました\nファイルを開けません") << c.what;
            EXPECT_EQ(backend->Boxes().back().type, platform::MB_OK | platform::MB_ICONERROR) << c.what;
        } else {
            ASSERT_EQ(backend->Boxes().size(), boxes + 1) << c.what;
            EXPECT_EQ(backend->Boxes().back().text, "クイックセーブデータが見つかりません") << c.what;
        }
        EXPECT_TRUE(Take() == before) << c.what;
        // A refused load must not leave its bytes in SaveImage, or the next save would write them
        // to a slot.
        EXPECT_TRUE(Image() == image) << c.what << ": the image built last stays";
    }
}

TEST_F(DemoSave, NoImageBuiltWritesNoFileAndSaysSo) {
    RunToPageWait();
    // SaveImage is still empty here, and the player gets the same message as for a failed write.
    Engine().QuickSave();
    EXPECT_FALSE(fs::exists(QuickPath(0)));
    ASSERT_EQ(backend->Boxes().size(), 1u);
    EXPECT_EQ(backend->Boxes()[0].text, "セーブ失敗しました\nファイルに書き込めません");
}

TEST_F(DemoSave, TheDialogsChoiceSavesIntoAndLoadsFromItsSlot) {
    RunToPageWait();
    MainExecutive& e = Engine();
    e.BuildSaveImage();
    const std::string image = Image();
    const Snapshot saved = Take();
    // Sets the fields a closed dialog would leave and goes straight to the finishing step, with no
    // dialog opened. Mode 0 saves and mode 1 loads.
    auto choose = [&](int mode, int32_t slot, int chosen) {
        e.SaveLoadDialogMode = mode;
        e.SaveMenuResultVariable = 6;
        // The old mode has to be kept before the next line overwrites it, since the finish is
        // expected to return to text mode.
        e.ModeBeforeSaveLoad = e.Mode;
        e.Mode = ModeSaveLoad;
        // Scanned again for each choice, so the lists know the file that an earlier choice wrote.
        e.ScanSaveSlots();
        e.ChosenSlot = slot;
        e.SlotChosen = chosen;
        e.ChosenQuickSlot = 0;
        e.FinishSaveLoadDialog();
        EXPECT_EQ(e.Mode, ModeText);
    };
    const std::string slot3 = SlotFilePath(folder.string(), 3);

    choose(0, 3, 0);  // cancelled
    EXPECT_FALSE(fs::exists(slot3));
    EXPECT_TRUE(backend->Boxes().empty());
    choose(0, 3, 1);
    EXPECT_TRUE(Read(slot3) == image);
    // The script learns of the save through the variable named in SaveMenuResultVariable.
    EXPECT_EQ(e.GetVariable(6), 1);
    ASSERT_EQ(backend->Boxes().size(), 1u);
    EXPECT_EQ(backend->Boxes()[0].text, "セーブしました");
    EXPECT_EQ(backend->Boxes()[0].title, e.Caption);

    // A write that fails keeps the old file and says so.
    NextPage();
    e.BuildSaveImage();
    // Arms a failure at the last step, when the new bytes are written but do not yet stand under
    // the slot's name.
    InjectAtomicWriteFault(AtomicWriteStep::Rename);
    choose(0, 3, 1);
    EXPECT_TRUE(Read(slot3) == image);
    ASSERT_EQ(backend->Boxes().size(), 2u);
    EXPECT_EQ(backend->Boxes()[1].text, "セーブ失敗しました\nファイルに書き込めません");
    EXPECT_EQ(backend->Boxes()[1].type, platform::MB_OK | platform::MB_ICONERROR);

    // Loading an empty slot does nothing; loading slot 3 brings it back.
    e.SetVariable(5, 31);
    // Slot 4 has no file, so the 31 stays even though the choice was confirmed.
    choose(1, 4, 1);
    EXPECT_EQ(e.GetVariable(5), 31);
    choose(1, 3, 1);
    const Snapshot loaded = Take();
    EXPECT_EQ(loaded.page, saved.page);
    EXPECT_EQ(loaded.line, saved.line);
    EXPECT_EQ(loaded.var5, 0);
    // Neither the empty slot nor the successful load added a box to the two from saving.
    EXPECT_EQ(backend->Boxes().size(), 2u);
}

TEST_F(DemoSave, TheReleaseOfTheClosingClickNeverReachesTheGame) {
    RunToPageWait();
    MainExecutive& e = Engine();
    // The dialog's modal loop dispatches what was queued before it; the
    // release of the click that closes it comes after.
    size_t before = 0;
    backend->DriveNextDialog([&](platform::HeadlessDialog& d) {
        before = platform::ThreadQueue().PendingCount();
        platform::PostMessage(e.MainWindowHandle, platform::WM_LBUTTONUP, 0, 0);
        platform::PostMessage(e.MainWindowHandle, platform::WM_KEYDOWN, 0x41, 0);
        d.CloseBox();
    });
    e.SaveLoadDialogMode = 0;
    e.OpenSaveLoadDialog();
    // Two messages were posted behind those pending and one is gone after the dialog closes: with
    // 3 pending before, 4 are left, not 5.
    EXPECT_EQ(platform::ThreadQueue().PendingCount(), before + 1);
    EXPECT_EQ(e.Mode, ModeText);
}

TEST_F(DemoSave, TheDumpToolShowsTheFramingAndTheEngineBlock) {
    RunToPageWait();
    MainExecutive& e = Engine();
    e.SetVariable(7, 1234);
    e.BuildSaveImage();
    e.QuickSave();
    const std::string command = std::string(VELAMOR_TOOLS_DIR) + "/velamor-savedump " + QuickPath(0);
    std::FILE* pipe = ::popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string out;
    char chunk[4096];
    size_t n;
    while ((n = std::fread(chunk, 1, sizeof chunk, pipe)) > 0) out.append(chunk, n);
    // The output is read to its end before pclose, which waits for the tool and returns its exit
    // status; 0 means the file was understood.
    EXPECT_EQ(::pclose(pipe), 0);
    // The thumbnail starts at 8 because the version and the thumbnail's count take four bytes
    // each.
    for (const char* line : {"version 1\n", "thumbnail 57600 bytes at 8\n", "block 1, engine:", " 7=1234",
                             "block 9, drawing state:"})
        EXPECT_NE(out.find(line), std::string::npos) << line << "\n" << out;
    // A cut file is named as such.
    const std::string image = Image();
    // A hundred bytes end inside the thumbnail, so the title, the text and all the blocks are
    // lacking.
    std::ofstream(QuickPath(1), std::ios::binary) << image.substr(0, 100);
    pipe = ::popen((std::string(VELAMOR_TOOLS_DIR) + "/velamor-savedump " + QuickPath(1)).c_str(), "r");
    out.clear();
    while ((n = std::fread(chunk, 1, sizeof chunk, pipe)) > 0) out.append(chunk, n);
    EXPECT_NE(::pclose(pipe), 0);
    EXPECT_NE(out.find("not a whole save image"), std::string::npos) << out;
}
