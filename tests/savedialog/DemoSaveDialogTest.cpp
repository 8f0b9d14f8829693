#include <gtest/gtest.h>

#include <filesystem>

#include "platform/headless/HeadlessDialog.h"
#include "saves/SaveDialog.h"
#include "saves/SlotFiles.h"
#include "tests/support/DemoGameFixture.h"

namespace fs = std::filesystem;
using platform::HeadlessDialog;

namespace {

// The frame's SAVE and LOAD buttons (demo/tables/window-frame.map) and the
// save screen's (scene 30, demo/tables/saves.map).
constexpr int kFrameSaveX = 320, kFrameLoadX = 410, kFrameY = 585;
constexpr int kScreenSaveX = 620, kScreenSaveY = 150, kScreenLoadY = 225, kBackX = 400, kBackY = 300;

class DemoSaveDialog : public DemoGameTest {
protected:
    void Turn(int turns = 1) {
        for (int i = 0; i < turns; ++i) {
            backend->Advance(20);
            ASSERT_TRUE(app->LoopTurn());
        }
    }
    template <class Done>
    bool TurnUntil(Done done, int limit = 3000) {
        for (int i = 0; i < limit && !done(); ++i) Turn();
        return done();
    }
    bool PageWaits() { return Engine().TextWin.Page.PageWait == 1 && !Engine().Draw.TransitionRunning(); }
    void Click(int x, int y) {
        backend->LeftClick(x, y);
        Turn(3);
    }
    std::string Page() { return Engine().TextWin.Page.PageText; }
    // The save screen's map takes input, the background showing cel.
    bool MapReady(int32_t cel) {
        return Engine().CurrentScene == 30 && Engine().ClickMapActive && !Engine().Draw.TransitionRunning() &&
               Engine().Draw.Object(0)->Cel == cel;
    }
    bool Exists(int slot) { return fs::exists(SlotFilePath(folder.string(), slot)); }
};

TEST_F(DemoSaveDialog, TheFramesSaveAndLoadButtonsSaveIntoASlotAndLoadItBack) {
    ASSERT_TRUE(TurnUntil([&] { return PageWaits(); }));
    const std::string saved = Page();

    backend->DriveNextDialog([&](HeadlessDialog& d) {
        EXPECT_EQ(d.Caption(), "Data Save");
        EXPECT_EQ(d.SelectedRow(kSaveListId), 0);  // no save yet: the first row
        d.DoubleClickRow(kSaveListId, 4);
    });
    Click(kFrameSaveX, kFrameY);
    ASSERT_TRUE(TurnUntil([&] { return !backend->Boxes().empty() && PageWaits(); }));
    EXPECT_TRUE(Exists(4));
    EXPECT_EQ(backend->Boxes().back().text, "セーブしました");
    EXPECT_EQ(Page(), saved) << "the page that was saved waits again";

    // Play on to the next page, then load slot 4 back.
    Click(400, 300);
    ASSERT_TRUE(TurnUntil([&] { return PageWaits() && Page() != saved; }));
    const std::string next = Page();
    backend->DriveNextDialog([&](HeadlessDialog& d) {
        EXPECT_EQ(d.Caption(), "Data Load");
        EXPECT_EQ(d.SelectedRow(kSaveListId), 4);  // the newest save
        d.PressEnter();
    });
    Click(kFrameLoadX, kFrameY);
    ASSERT_TRUE(TurnUntil([&] { return PageWaits() && Page() == saved; }));
    EXPECT_EQ(Engine().CurrentScene, 20);
    EXPECT_EQ(backend->DialogsShown().size(), 2u);

    // A closed load dialog returns to the page.
    backend->DriveNextDialog([&](HeadlessDialog& d) { d.Click(platform::IDCANCEL); });
    Click(kFrameLoadX, kFrameY);
    Turn(50);
    EXPECT_EQ(backend->DialogsShown().size(), 3u);
    EXPECT_TRUE(PageWaits());
    EXPECT_EQ(Page(), saved);
    EXPECT_EQ(Engine().Mode, ModeText);
    EXPECT_EQ(backend->Boxes().size(), 1u);
    // And the loaded game goes on as it did.
    Click(400, 300);
    EXPECT_TRUE(TurnUntil([&] { return PageWaits() && Page() == next; }));
}

TEST_F(DemoSaveDialog, TheTourLeadsToTheSaveScreenWhoseDialogButtonsSaveAndLoad) {
    // Clicked through the tour until the save screen's map takes input.
    int turn = 0;
    ASSERT_TRUE(TurnUntil(
        [&] {
            if (++turn % 40 == 0 && Engine().CurrentScene != 30) backend->LeftClick(400, 300);
            return MapReady(1);  // the dusk
        },
        20000));
    Turn(5);

    backend->DriveNextDialog([&](HeadlessDialog& d) { d.DoubleClickRow(kSaveListId, 2); });
    Click(kScreenSaveX, kScreenSaveY);
    ASSERT_TRUE(TurnUntil([&] { return MapReady(2); }));  // the night
    EXPECT_TRUE(Exists(2));
    Turn(5);

    backend->DriveNextDialog([&](HeadlessDialog& d) {
        EXPECT_EQ(d.SelectedRow(kSaveListId), 2);  // the newest save
        d.PressEnter();
    });
    Click(kScreenSaveX, kScreenLoadY);
    ASSERT_TRUE(TurnUntil([&] { return MapReady(1); }));  // the dusk of the save
    Turn(5);

    // BACK returns to the tour, which goes on to the area transitions.
    Click(kBackX, kBackY);
    EXPECT_TRUE(TurnUntil([&] { return Engine().CurrentScene == 10; }));
    EXPECT_EQ(backend->DialogsShown().size(), 2u);
    EXPECT_EQ(Engine().EngineRunning, 1);
}

}  // namespace
