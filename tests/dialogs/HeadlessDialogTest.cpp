// The headless modal dialogs: what a handler hears for each player action,
// the state it reads back, pages, closing and the test driver.
#include <gmock/gmock.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/Dialogs.h"
#include "tests/support/DialogRecorder.h"
#include "tests/support/HeadlessFixture.h"

using namespace platform;
using ::testing::ElementsAre;

namespace {

// The defaults give a 40 x 20 control at the origin in group 0, so the fixture's plain controls
// lie on top of each other. The scripts address controls by id, so positions matter only for the
// list.
DialogControl Make(ControlKind kind, int32_t id, Rect rect = {0, 0, 40, 20}, int32_t group = 0) {
    DialogControl c;
    c.kind = kind;
    c.id = id;
    c.rect = rect;
    c.group = group;
    return c;
}

// A dialog with one control of each kind; the list shows three rows of 20.
DialogTemplate Fixture() {
    DialogTemplate t;
    t.id = 500;
    t.caption = "fixture";
    t.width = 300;
    t.height = 200;
    // The size fixes later numbers: 64 less a 4-pixel border leaves 60, which is three rows of 20,
    // and the client width comes to 124 - 4 - 17 = 103.
    DialogControl list = Make(ControlKind::ListView, 20, {0, 0, 124, 64});
    list.ownerDrawn = true;
    // Radio buttons 12 and 13 share group 1 while 14 sits alone in group 2, so a click on 13 can
    // be seen to clear 12 and spare 14.
    t.controls = {
        Make(ControlKind::PushButton, 10),   Make(ControlKind::CheckBox, 11),
        Make(ControlKind::RadioButton, 12, {}, 1), Make(ControlKind::RadioButton, 13, {}, 1),
        Make(ControlKind::RadioButton, 14, {}, 2), Make(ControlKind::Label, 15),
        Make(ControlKind::Slider, 16),       Make(ControlKind::TabControl, 17),
        Make(ControlKind::DropDownList, 18), Make(ControlKind::ReadOnlyEdit, 19),
        list,
    };
    return t;
}

class HeadlessDialogTest : public HeadlessTest {
protected:
    // One recorder serves every Run of a test, so its log grows across runs; tests that compare
    // the log run the dialog once.
    DialogRecorder handler;
    // A copy of its own for each test, so a test may change it, as the script order test does with
    // the id.
    DialogTemplate fixture = Fixture();
    // Queues the script first, because RunDialog returns only when the dialog has ended and takes
    // the queued script on its way. The result is the dialog's answer. A script that returns with
    // the dialog still open is followed by the close box, which logs "close" and then "command 2",
    // IDCANCEL being 2.
    int32_t Run(std::function<void(HeadlessDialog&)> script) {
        backend->DriveNextDialog(std::move(script));
        return RunDialog(0, fixture, handler);
    }
};

TEST_F(HeadlessDialogTest, ButtonsCheckBoxesAndRadioGroups) {
    Run([](HeadlessDialog& d) {
        d.Click(10);
        d.Click(11);  // toggles before the report
        d.Click(11);
        // A change made by the program is not reported: the log below has no "command 14".
        d.SetCheck(14, true);
        d.Click(12);
        d.Click(13);  // unchecks 12, leaves the other group alone
        EXPECT_FALSE(d.IsChecked(12));
        EXPECT_TRUE(d.IsChecked(13));
        EXPECT_TRUE(d.IsChecked(14));
        d.Click(15);   // a label
        d.Click(999);  // no such control
    });
    // The second click on 11 logs no "checked" because the box was toggled off before the report.
    // The label and the unknown id add nothing.
    EXPECT_THAT(handler.log, ElementsAre("init", "command 10", "command 11 checked", "command 11",
                                         "command 12 checked", "command 13 checked", "close",
                                         "command 2"));
}

TEST_F(HeadlessDialogTest, EnterEscapeAndCloseEndWithTheDefaultAnswers) {
    // No onCommand is set here, so the answers come from the default handling of each action.
    EXPECT_EQ(Run([](HeadlessDialog& d) { d.PressEnter(); }), IDOK);
    EXPECT_EQ(Run([](HeadlessDialog& d) { d.PressEscape(); }), IDCANCEL);
    EXPECT_EQ(Run([](HeadlessDialog& d) { d.CloseBox(); }), IDCANCEL);
    EXPECT_EQ(RunDialog(0, fixture, handler), IDCANCEL);  // no script: the close box
    handler.ignoreClose = true;                             // a close it refuses still ends the run
    EXPECT_EQ(RunDialog(0, fixture, handler), IDCANCEL);
    // Three scripted runs and two without a script, each recorded under the template's id.
    EXPECT_THAT(backend->DialogsShown(), ElementsAre(500, 500, 500, 500, 500));
}

TEST_F(HeadlessDialogTest, EndedDialogIgnoresFurtherActions) {
    // Ends the dialog with the id of the clicked button, so the click on 10 makes the run return
    // 10.
    handler.onCommand = [](DialogWindow& d, int32_t id) {
        d.EndDialog(id);
        return true;
    };
    EXPECT_EQ(Run([](HeadlessDialog& d) {
                  d.Click(10);
                  // The dialog counts as ended while the script is still running, so the two
                  // actions after this reach an ended dialog.
                  EXPECT_TRUE(d.Ended());
                  d.Click(11);
                  d.PressEnter();
              }),
              10);
    // Neither "command 11" nor a close follows, since ending by EndDialog also spares the dialog
    // the close box after the script.
    EXPECT_THAT(handler.log, ElementsAre("init", "command 10"));
}

TEST_F(HeadlessDialogTest, PostCloseReachesOnCloseAfterTheCurrentReport) {
    // A recorder of its own, so this test queues its script and calls RunDialog itself; Run would
    // pass the fixture's handler.
    DialogRecorder closer;
    closer.onCommand = [](DialogWindow& d, int32_t) {
        d.PostClose();
        return false;
    };
    backend->DriveNextDialog([](HeadlessDialog& d) {
        d.Click(10);
        // The posted close was delivered before Click returned, but after the handler did: "close"
        // follows "command 10" in the log.
        EXPECT_TRUE(d.Ended());
    });
    // OnClose's default gives OnCommand(IDCANCEL), which posts again: the
    // dialog has ended by then, so nothing more is delivered.
    EXPECT_EQ(RunDialog(0, fixture, closer), IDCANCEL);
    EXPECT_THAT(closer.log, ElementsAre("init", "command 10", "close", "command 2"));
}

TEST_F(HeadlessDialogTest, SliderDragReportsTrackPositionAndEndClamped) {
    Run([](HeadlessDialog& d) {
        // The range has to be set before the position, which is clamped against it: 300 becomes
        // 250.
        d.SetSliderRange(16, 0, 250);
        d.SetSliderPos(16, 300);
        EXPECT_EQ(d.SliderPos(16), 250);
        d.DragSlider(16, 120);
        d.DragSlider(16, -5);
        EXPECT_EQ(d.SliderPos(16), 0);
        EXPECT_EQ(d.SliderMax(16), 250);
    });
    // Each drag gives three reports in the order 5, 4, 8, all with the clamped position, so -5 is
    // reported as 0. SetSliderPos reports nothing.
    EXPECT_THAT(handler.log, ElementsAre("init", "scroll 16 5 120", "scroll 16 4 120", "scroll 16 8 120",
                                         "scroll 16 5 0", "scroll 16 4 0", "scroll 16 8 0", "close", "command 2"));
}

TEST_F(HeadlessDialogTest, TabsReportOnlyThePlayersChanges) {
    Run([](HeadlessDialog& d) {
        // Inserting at 0 pushes the tabs already there to the right, so "a" lands before "b";
        // index 2 equals the count and appends.
        d.InsertTab(17, 0, "b");
        d.InsertTab(17, 0, "a");
        d.InsertTab(17, 2, "c");
        EXPECT_THAT(d.TabTexts(17), ElementsAre("a", "b", "c"));
        d.SelectTab(17, 5);  // out of range: none selected, no report
        EXPECT_EQ(d.SelectedTab(17), -1);
        d.SelectTab(17, 1);
        d.ChooseTab(17, 1);  // already selected
        d.ChooseTab(17, 3);  // no such tab
        d.ChooseTab(17, 2);
    });
    // SelectTab is the program's change and stays silent. ChooseTab is the player's and reports
    // only a real change to an existing tab, which leaves the last call alone.
    EXPECT_THAT(handler.log, ElementsAre("init", "tab 17 2", "close", "command 2"));
}

TEST_F(HeadlessDialogTest, ComboItemsAndSelection) {
    Run([](HeadlessDialog& d) {
        d.AddComboItem(18, "default (60Hz)");
        d.AddComboItem(18, "60Hz");
        EXPECT_EQ(d.ComboSelection(18), -1);
        // Two items have indexes 0 and 1, so 2 selects nothing.
        d.SelectComboItem(18, 2);
        EXPECT_EQ(d.ComboSelection(18), -1);
        d.ChooseComboItem(18, 1);
        EXPECT_EQ(d.ComboSelection(18), 1);
        EXPECT_THAT(d.ComboItems(18), ElementsAre("default (60Hz)", "60Hz"));
        d.ClearComboItems(18);
        EXPECT_TRUE(d.ComboItems(18).empty());
        EXPECT_EQ(d.ComboSelection(18), -1);
        d.SetControlText(19, "0100 msec");
        EXPECT_EQ(d.ControlText(19), "0100 msec");
        // An unknown id reads as empty text.
        EXPECT_EQ(d.ControlText(999), "");
    });
}

TEST_F(HeadlessDialogTest, ListMeasuresOnceAndMovesAfterTheKeyReport) {
    handler.rowHeight = 20;  // three rows of the fixture's 60-pixel client area fit
    Run([](HeadlessDialog& d) {
        d.SetRowCount(20, 20);
        d.SetRowCount(20, 20);  // measured already
        EXPECT_EQ(d.RowHeightNow(20), 20);
        EXPECT_EQ(d.SelectedRow(20), -1);
        d.SelectRow(20, 0);
        d.ListKey(20, VK_UP);  // stays at the top
        d.ListKey(20, VK_NEXT);
        d.ListKey(20, VK_END);
        d.ListKey(20, VK_DOWN);    // stays at the bottom
        d.ListKey(20, VK_RETURN);  // only reported
        d.ListKey(20, VK_HOME);
        EXPECT_EQ(d.SelectedRow(20), 0);
        d.DoubleClickRow(20, 5);
        d.DoubleClickRow(20, 20);  // no such row
        d.RemeasureRows(20);
        EXPECT_EQ(d.ListClientWidth(20), 124 - 4 - 17);
    });
    // Each key is logged with the row selected before it moves. Page down (34) is reported at row
    // 0 and goes three rows on, so end (35) is reported at row 3 and down (40) at row 19. A double
    // click selects first, hence "dblclk 5 row 5". The second "measure 20" comes from
    // RemeasureRows, not from the repeated SetRowCount.
    EXPECT_THAT(handler.log,
                ElementsAre("init", "measure 20", "key 38 row 0", "key 34 row 0", "key 35 row 3", "key 40 row 19",
                            "key 13 row 19", "key 36 row 19", "dblclk 5 row 5", "measure 20", "close", "command 2"));
}

TEST_F(HeadlessDialogTest, RowPictureIsCopiedAndReadTopDown) {
    // Bottom-up rows of 2 pixels (blue, green, red), 2 padding bytes each.
    const uint8_t bits[] = {0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0xEE, 0xEE,
                            0x11, 0x12, 0x13, 0x14, 0x15, 0x16, 0xEE, 0xEE};
    // The view points into bits with a pitch of 8 bytes: 2 pixels of 3 bytes and 2 of padding.
    // Read with a pitch of 6, the 0xEE bytes would show up in the pixels.
    handler.drawRow = [&](DialogWindow&, int32_t, int32_t) { return PixelView{bits, 2, 2, 8}; };
    Run([](HeadlessDialog& d) {
        d.SetRowCount(20, 3);
        EXPECT_EQ(d.DrawRowNow(20, 3).width, 0);  // no such row
        HeadlessDialog::RowImage im = d.DrawRowNow(20, 1);
        ASSERT_EQ(im.width, 2);
        ASSERT_EQ(im.height, 2);
        // Bytes 0x11, 0x12, 0x13 are blue, green, red and read back as 0xRRGGBB.
        EXPECT_EQ(im.PixelAt(0, 0), 0x131211u);  // the top row is the buffer's last
        EXPECT_EQ(im.PixelAt(1, 0), 0x161514u);
        EXPECT_EQ(im.PixelAt(0, 1), 0x030201u);
        // Column 2 lies outside the 2-pixel width and reads as 0.
        EXPECT_EQ(im.PixelAt(2, 0), 0u);
    });
}

TEST_F(HeadlessDialogTest, PagesOpenAtOnceReportToTheirHandlerAndEndTheSheet) {
    DialogTemplate page;
    page.id = 600;
    // The same id as the sheet's check box, to show that each window looks up only its own
    // controls.
    page.controls = {Make(ControlKind::CheckBox, 11)};
    DialogRecorder pageHandler;
    DialogWindow* created = nullptr;
    // The page is made while the sheet initialises, so created is set before the script compares
    // it.
    handler.onInit = [&](DialogWindow& d) {
        created = d.CreatePage(page, pageHandler, 20, 40);
        d.ShowPage(created, false);
    };
    Run([&](HeadlessDialog& d) {
        HeadlessDialog* p = d.Page(600);
        ASSERT_EQ(p, created);
        EXPECT_FALSE(d.PageVisible(600));
        d.ShowPage(p, true);
        EXPECT_TRUE(d.PageVisible(600));
        p->Click(11);
        EXPECT_FALSE(d.IsChecked(11));  // the sheet's own 11 is another control
        // Ending the page ends the sheet too, without a "close" in either log.
        p->EndDialog(7);
        EXPECT_TRUE(d.Ended());
    });
    EXPECT_THAT(pageHandler.log, ElementsAre("init", "command 11 checked"));
    EXPECT_THAT(handler.log, ElementsAre("init"));
}

TEST_F(HeadlessDialogTest, MessageBoxesInADialogTakeTheScriptedAnswers) {
    // The answer has to be queued before the box opens, because MessageBox returns it at once.
    backend->AnswerNext(IDCANCEL);
    int answer = 0;
    Run([&](HeadlessDialog& d) { answer = MessageBox(d.Owner(), "q", "t", MB_OKCANCEL); });
    EXPECT_EQ(answer, IDCANCEL);
    ASSERT_EQ(backend->Boxes().size(), 1u);
    EXPECT_EQ(backend->Boxes()[0].text, "q");
}

TEST_F(HeadlessDialogTest, ScriptsAreTakenInOrderOnePerDialog) {
    std::vector<int> order;
    backend->DriveNextDialog([&](HeadlessDialog&) { order.push_back(1); });
    backend->DriveNextDialog([&](HeadlessDialog&) { order.push_back(2); });
    RunDialog(0, fixture, handler);
    fixture.id = 501;
    RunDialog(0, fixture, handler);
    // Both scripts are used up by now, so this run ends by the close box and order stays at two
    // entries.
    RunDialog(0, fixture, handler);
    EXPECT_THAT(order, ElementsAre(1, 2));
    EXPECT_THAT(backend->DialogsShown(), ElementsAre(500, 501, 501));
}

}  // namespace
