/*
 * Runs the save and load dialog headlessly and checks where it opens, how tabs and arrow keys move
 * the selection, and what each way of choosing a slot leaves behind. Open points the one CSDialog
 * at the fixture's two slot lists and builds a fresh window around it. A test then acts on the
 * window by control id and reads the result from the control, from dialog.List and from the
 * backend's message boxes. The dialog, the lists and the box history outlive each window within a
 * test, so the loops set their inputs again before each Open.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/headless/HeadlessDialog.h"
#include "resources/Resources.h"
#include "saves/SaveDialog.h"
#include "tests/savedialog/SlotListBuilder.h"
#include "tests/support/HeadlessFixture.h"

using platform::HeadlessDialog;

namespace {

const char kCaption[] = "テストゲーム";

// The dialog over two lists of 100 and 50 slots, opened on a given newest
// save, driven through the headless dialog by control id.
class SaveDialogTest : public HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        regular = slotlists::Empty(kNumberedSlots);
        quick = slotlists::Empty(kQuickSlots);
    }
    // The number initial spans both lists: 0 to 99 are numbered slots, 100 to 149 quick slots, so
    // 130 means quick slot 30, and -1 means there is no save. The returned reference is good only
    // until the next Open, which replaces window.
    HeadlessDialog& Open(int32_t mode, int32_t initial) {
        dialog.DialogMode = mode;
        dialog.List.Regular = &regular;
        dialog.List.Quick = &quick;
        dialog.List.InitialSlot = initial;
        dialog.List.Caption = kCaption;
        window = std::make_unique<HeadlessDialog>(0, resources::DialogTemplateById(kSaveDialogTemplate), dialog);
        window->Open();
        return *window;
    }
    // The row counts from the top of the page, not from slot 0: slot 47 is row 7 of the page that
    // starts at 40.
    int32_t Selected() { return window->SelectedRow(kSaveListId); }

    // Members are destroyed in reverse order, so the window goes first, then the dialog it was
    // built on, and last the lists that dialog.List points to.
    SaveSlotList regular, quick;
    CSDialog dialog;
    std::unique_ptr<HeadlessDialog> window;
};

TEST_F(SaveDialogTest, OpensOnThePageOfTheNewestSaveWithItsRowSelected) {
    // For a numbered slot the tab is initial / 20 and the row initial % 20: 47 gives tab 2, row 7,
    // first slot 40. The quick page shows all its 50 slots at once, so 149 is simply row 49.
    struct Case {
        int32_t initial;
        int32_t tab, row, rows, first;
        bool quickPage;
    } cases[] = {
        {47, 2, 7, 20, 40, false},
        {99, 4, 19, 20, 80, false},
        {0, 0, 0, 20, 0, false},
        {103, -1, 3, 50, 0, true},  // the quick page: no tab selects it
        {149, -1, 49, 50, 0, true},
        {-1, 0, 0, 20, 0, false},   // no save at all: the first page, its first row
    };
    for (const Case& c : cases) {
        // Both lists carry a mark before opening, so the checks below can see the other list's
        // mark being cleared. With initial -1 the remainder is -1 too, yet the quick list's 2 must
        // still go.
        regular.Newest = c.quickPage ? 5 : c.initial % 20;
        quick.Newest = c.quickPage ? c.initial - 100 : 2;
        HeadlessDialog& d = Open(0, c.initial);
        EXPECT_EQ(d.SelectedTab(kSaveTabsId), c.tab) << c.initial;
        EXPECT_EQ(Selected(), c.row) << c.initial;
        EXPECT_EQ(d.RowCount(kSaveListId), c.rows) << c.initial;
        EXPECT_EQ(dialog.List.PageFirst, c.first) << c.initial;
        EXPECT_EQ(dialog.List.Current, c.quickPage ? &quick : &regular) << c.initial;
        // Only the newest save's list keeps its "New" mark.
        if (c.quickPage) {
            EXPECT_EQ(regular.Newest, -1);
            EXPECT_EQ(quick.Newest, c.initial - 100);
        } else {
            EXPECT_EQ(quick.Newest, -1);
        }
        EXPECT_EQ(d.RowHeightNow(kSaveListId), 140);
        EXPECT_FALSE(d.Ended());
    }
}

TEST_F(SaveDialogTest, CaptionsAndTabsAreTheDialogsOwn) {
    EXPECT_EQ(Open(0, 3).Caption(), "Data Save");
    // The full-width space that ends each tab text is part of the comparison.
    EXPECT_EQ(window->TabTexts(kSaveTabsId),
              (std::vector<std::string>{"No.0-19　", "No.20-39　", "No.40-59　", "No.60-79　", "No.80-99　"}));
    EXPECT_EQ(Open(1, 3).Caption(), "Data Load");
}

TEST_F(SaveDialogTest, ATabShowsItsTwentySlotsKeepingTheRowWithinThePage) {
    HeadlessDialog& d = Open(1, 130);  // quick slot 30
    ASSERT_EQ(Selected(), 30);
    d.ChooseTab(kSaveTabsId, 1);
    EXPECT_EQ(d.RowCount(kSaveListId), 20);
    EXPECT_EQ(dialog.List.PageFirst, 20);
    EXPECT_EQ(dialog.List.Current, &regular);
    EXPECT_EQ(dialog.List.QuickPage, 0);
    EXPECT_EQ(Selected(), 19);  // row 30 is past the page's last
    // Row 5 exists on every page, so changing tabs keeps it: tab 3 starts at 3 * 20 = 60, and the
    // selection then stands on slot 65.
    d.ClickRow(kSaveListId, 5);
    d.ChooseTab(kSaveTabsId, 3);
    EXPECT_EQ(dialog.List.PageFirst, 60);
    EXPECT_EQ(Selected(), 5);
    EXPECT_EQ(d.SelectedTab(kSaveTabsId), 3);
}

TEST_F(SaveDialogTest, UpAndDownStopAtThePageEnds) {
    struct Case {
        int32_t initial, row;
        uint32_t key;
        int32_t expected;
    } cases[] = {
        {47, 0, platform::VK_UP, 0},     {47, 19, platform::VK_DOWN, 19}, {47, 10, platform::VK_DOWN, 11},
        {47, 10, platform::VK_UP, 9},    {110, 49, platform::VK_DOWN, 49}, {110, 48, platform::VK_DOWN, 49},
    };
    for (const Case& c : cases) {
        // Here initial only picks the page, 20 rows for 47 and 50 rows for 110; the click below
        // sets the row the key starts from.
        HeadlessDialog& d = Open(0, c.initial);
        d.ClickRow(kSaveListId, c.row);
        d.ListKey(kSaveListId, c.key);
        // The dialog's own record of the highlight and the list control's selection must agree
        // after the key.
        EXPECT_EQ(dialog.List.HighlightedRow, c.expected) << c.initial << " row " << c.row;
        EXPECT_EQ(Selected(), c.expected) << c.initial << " row " << c.row;
    }
}

enum class Way { Ok, EnterInList, DoubleClick };

// A non-zero answer also means that the box is an OK/Cancel question; a box with answer 0 is a
// plain notice. A null box requires that no box appears at all.
struct ChooseCase {
    const char* what;
    int32_t mode;      // 0 save, 1 load
    int32_t initial;   // the page: numbered (slot 7's page) or quick (100..)
    int32_t state;     // the selected slot's SlotState
    int32_t answer;    // the answer to a question, 0 none asked
    const char* box;   // the box shown, null none
    bool chosen;
};

const char kOverwrite[] = "セーブデータが既に存在します\n上書きしますか？";
const char kOverwriteOther[] = "バージョンの異なるセーブデータが既に存在します\n上書きしますか？";
const char kNoQuick[] = "クイックセーブ枠に直接セーブできません。";

TEST_F(SaveDialogTest, EachWayToChooseAnswersEveryQuestionAsThePartSays) {
    const ChooseCase cases[] = {
        {"save into an empty slot", 0, 7, SlotEmpty, 0, nullptr, true},
        {"overwrite a save, OK", 0, 7, SlotValid, platform::IDOK, kOverwrite, true},
        {"overwrite a save, Cancel", 0, 7, SlotValid, platform::IDCANCEL, kOverwrite, false},
        {"overwrite another version, OK", 0, 7, SlotOtherVersion, platform::IDOK, kOverwriteOther, true},
        {"overwrite another version, Cancel", 0, 7, SlotOtherVersion, platform::IDCANCEL, kOverwriteOther, false},
        {"overwrite a damaged save, OK", 0, 7, SlotDamaged, platform::IDOK, kOverwrite, true},
        {"overwrite a damaged save, Cancel", 0, 7, SlotDamaged, platform::IDCANCEL, kOverwrite, false},
        {"save on the quick page", 0, 107, SlotEmpty, 0, kNoQuick, false},
        {"load a save", 1, 7, SlotValid, 0, nullptr, true},
        {"load a quick save", 1, 107, SlotValid, 0, nullptr, true},
        {"load an empty slot", 1, 7, SlotEmpty, 0, nullptr, false},
        {"load another version", 1, 7, SlotOtherVersion, 0, nullptr, false},
        {"load a damaged save", 1, 7, SlotDamaged, 0, nullptr, false},
    };
    for (const ChooseCase& c : cases) {
        for (Way way : {Way::Ok, Way::EnterInList, Way::DoubleClick}) {
            const std::string what = std::string(c.what) + " by " +
                                     (way == Way::Ok ? "OK" : way == Way::EnterInList ? "Enter in the list" : "a double click");
            const bool quickPage = c.initial >= 100;
            SaveSlotList& list = quickPage ? quick : regular;
            const int32_t slot = quickPage ? c.initial - 100 : c.initial;
            list.States[size_t(slot)] = c.state;
            // The backend keeps boxes from earlier rounds, so this round is judged by how many
            // were added.
            const size_t boxes = backend->Boxes().size();
            // The answer has to be queued before the choice, because the question is asked and
            // answered inside the key press or double click.
            if (c.answer) backend->AnswerNext(c.answer);
            HeadlessDialog& d = Open(c.mode, c.initial);
            // OK and Enter need no click first, as Open has already selected the row of initial.
            // The double click names its row itself.
            if (way == Way::Ok) d.PressEnter();
            else if (way == Way::EnterInList) d.ListKey(kSaveListId, platform::VK_RETURN);
            else d.DoubleClickRow(kSaveListId, quickPage ? slot : slot % 20);
            // The slot is emptied again so that no state carries over into the next round; the
            // checks below read only the boxes, the window and dialog.List.
            list.States[size_t(slot)] = SlotEmpty;

            if (c.box) {
                ASSERT_EQ(backend->Boxes().size(), boxes + 1) << what;
                const auto& box = backend->Boxes().back();
                EXPECT_EQ(box.text, c.box) << what;
                EXPECT_EQ(box.title, kCaption) << what;
                EXPECT_EQ(box.type, c.answer ? platform::MB_OKCANCEL | platform::MB_ICONQUESTION
                                             : platform::MB_OK | platform::MB_ICONINFORMATION)
                    << what;
            } else {
                EXPECT_EQ(backend->Boxes().size(), boxes) << what;
            }
            // The same dialog serves every round, so a refusal that follows a successful choice
            // also checks that the earlier 1 does not linger.
            EXPECT_EQ(dialog.List.SlotChosen, c.chosen ? 1 : 0) << what;
            if (c.chosen) {
                // The chosen slot is counted within its own list: loading with initial 107 must
                // give 7.
                EXPECT_EQ(dialog.List.ChosenSlot, slot) << what;
            }
            // Cancel of a question closes the dialog only through OK; a
            // refusal keeps it open whatever the way.
            const bool cancelled = c.answer == platform::IDCANCEL;
            // Cancelling the overwrite question after OK ends the dialog with nothing chosen,
            // while after a double click it stays open. Saving on the quick page has answer 0, so
            // it stays open all three ways.
            EXPECT_EQ(d.Ended(), c.chosen || (cancelled && way == Way::Ok)) << what;
        }
    }
}

TEST_F(SaveDialogTest, NoRowSelectedChoosesNothingAndTheCloseButtonAndBoxCloseUnchosen) {
    HeadlessDialog& d = Open(0, 7);
    // Row -1 takes the selection away, so OK has no slot to act on and must leave the dialog open.
    d.SelectRow(kSaveListId, -1);
    d.PressEnter();
    EXPECT_FALSE(d.Ended());
    d.Click(platform::IDCANCEL);  // "閉じる"
    EXPECT_TRUE(d.Ended());
    EXPECT_EQ(dialog.List.SlotChosen, 0);

    Open(1, 7).CloseBox();
    EXPECT_TRUE(window->Ended());
    EXPECT_EQ(dialog.List.SlotChosen, 0);
    // This covers both dialogs above: neither OK without a row nor either way of closing may raise
    // a box.
    EXPECT_TRUE(backend->Boxes().empty());
}

}  // namespace
