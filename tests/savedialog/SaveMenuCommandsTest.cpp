#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/headless/HeadlessDialog.h"
#include "saves/SaveDialog.h"
#include "saves/SlotFiles.h"
#include "tests/support/GameFolderFixture.h"
#include "tools/packlib/Manifest.h"

namespace fs = std::filesystem;
using platform::HeadlessDialog;

namespace {

// Sources are UTF-8; the test's own literals are Shift-JIS.
std::string Utf8(std::u8string_view text) { return std::string(text.begin(), text.end()); }

// Commands 63 and 64 on a game packed from scene text, the dialog played
// by the headless backend's dialog scripts.
class SaveMenuCommands : public GameFolderTest {
protected:
    void Start(const std::string& scene) {
        Write("scene0.txt", scene);
        Write("game.txt",
              Utf8(u8"caption セーブのテスト\n") + "define W: 800\ndefine H: 600\ndefine F: 24\ndefine AL: 40\ndefine AT: 440\n"
              "define AR: 760\ndefine AB: 580\ndefine M: 4\ndefine L: 8\ndefine NV: 20\ndefine GV: 5\ndefine VR: 3\n"
              "scene 0 scene0.txt\n");
        pack::BuildGameFolder((folder / "src" / "game.txt").string(), folder.string());
        Launch();
    }
    void Turn(int turns) {
        for (int i = 0; i < turns; ++i) {
            backend->Advance(20);
            ASSERT_TRUE(app->LoopTurn());
        }
    }
    int32_t Var(int32_t n) { return Engine().GetVariable(n); }
    bool RunToPageWait() {
        for (int i = 0; i < 300 && Engine().TextWin.Page.PageWait != 1; ++i) Turn(1);
        return Engine().TextWin.Page.PageWait == 1;
    }
    std::string Read(const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
};

TEST_F(SaveMenuCommands, ASaveThroughTheDialogIsLoadedBackThroughIt) {
    Start(Utf8(u8R"(TextWindowShow
VarSet $3 7
msg 23 あいう
TextClearOrRefresh
SaveMenu $5
VarSet $3 9
VarAdd $8 $8 1
LoadMenu $6
VarSet $4 1
@end
LineRestart @end
)"));
    // The image a button press would build while the page waits.
    ASSERT_TRUE(RunToPageWait());
    Engine().BuildSaveImage();
    const ByteBuffer& image = Engine().SaveImage;
    const std::string saved(reinterpret_cast<const char*>(image.data()), size_t(image.size()));

    std::vector<std::string> seen;
    backend->DriveNextDialog([&](HeadlessDialog& d) {  // save: a double click on slot 4
        seen.push_back(d.Caption());
        EXPECT_EQ(Engine().Mode, ModeSaveLoad);
        d.DoubleClickRow(kSaveListId, 4);
    });
    backend->DriveNextDialog([&](HeadlessDialog& d) {  // load: it opens on the newest save
        seen.push_back(d.Caption());
        EXPECT_EQ(Var(5), 1);
        EXPECT_EQ(Var(3), 9);
        EXPECT_EQ(d.SelectedTab(kSaveTabsId), 0);
        EXPECT_EQ(d.SelectedRow(kSaveListId), 4);
        d.PressEnter();
    });
    backend->LeftClick(400, 300);
    Turn(3);
    // The game as it stood at the page wait: it waits again.
    ASSERT_TRUE(RunToPageWait());
    EXPECT_EQ(seen, (std::vector<std::string>{"Data Save", "Data Load"}));
    EXPECT_EQ(Var(3), 7);
    EXPECT_EQ(Var(8), 0);
    EXPECT_EQ(Var(5), 0);
    EXPECT_TRUE(Read(SlotFilePath(folder.string(), 4)) == saved);
    ASSERT_EQ(backend->Boxes().size(), 1u);
    EXPECT_EQ(backend->Boxes()[0].text, "セーブしました");
    EXPECT_EQ(backend->Boxes()[0].title, "セーブのテスト");

    // Played on, both dialogs closed without a choice; the overwrite
    // question is titled with the game's caption.
    backend->DriveNextDialog([&](HeadlessDialog& d) {
        backend->AnswerNext(platform::IDCANCEL);
        d.DoubleClickRow(kSaveListId, 4);
        ASSERT_EQ(backend->Boxes().size(), 2u);
        EXPECT_EQ(backend->Boxes()[1].text, "セーブデータが既に存在します\n上書きしますか？");
        EXPECT_EQ(backend->Boxes()[1].title, "セーブのテスト");
        EXPECT_FALSE(d.Ended());
        d.CloseBox();
    });
    backend->DriveNextDialog([&](HeadlessDialog& d) { d.Click(platform::IDCANCEL); });
    backend->LeftClick(400, 300);
    for (int i = 0; i < 200 && Var(4) == 0; ++i) Turn(1);
    EXPECT_EQ(backend->DialogsShown(), (std::vector<int32_t>{154, 154, 154, 154}));
    EXPECT_EQ(Var(4), 1);
    EXPECT_EQ(Var(8), 1);
    EXPECT_EQ(Var(5), 0);  // a closed dialog leaves the result variable
    EXPECT_EQ(Var(6), 0);
    EXPECT_EQ(backend->Boxes().size(), 2u);
    EXPECT_EQ(Engine().Mode, ModeText);
    EXPECT_EQ(Engine().EngineRunning, 1);
}

TEST_F(SaveMenuCommands, ALoadOfAnEmptySlotStaysOpenAndTheClosingReleaseNeverReachesThePage) {
    Start(Utf8(u8R"(LoadMenu $5
TextWindowShow
msg 23 あいう
TextClearOrRefresh
VarSet $4 1
@end
LineRestart @end
)"));
    int empties = 0;
    backend->DriveNextDialog([&](HeadlessDialog& d) {
        // Every slot is empty: no way of choosing closes the dialog.
        d.PressEnter();
        d.ListKey(kSaveListId, platform::VK_RETURN);
        d.DoubleClickRow(kSaveListId, 2);
        empties += !d.Ended();
        // The release of the click that closes the dialog.
        platform::PostMessage(Engine().MainWindowHandle, platform::WM_LBUTTONUP, 0, 0);
        d.CloseBox();
    });
    ASSERT_TRUE(RunToPageWait());
    Turn(50);
    EXPECT_EQ(empties, 1);
    EXPECT_EQ(Var(4), 0) << "the release passed the page";
    EXPECT_EQ(Var(5), 0);
    EXPECT_TRUE(backend->Boxes().empty());
    backend->LeftClick(400, 300);
    for (int i = 0; i < 100 && Var(4) == 0; ++i) Turn(1);
    EXPECT_EQ(Var(4), 1);
}

}  // namespace
