// Template dialogs of Qt widgets on the offscreen platform: the save/load
// dialog and the settings sheet with a page open, take keys, report to their
// handlers and close, while the engine's queue keeps flowing.
#include <QAbstractButton>
#include <QDialog>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QSlider>
#include <QTabBar>
#include <QTimer>
#include <QtTest/QTest>
#include <algorithm>
#include <functional>
#include <string>

#include "QtWindowFixture.h"
#include "platform/Dialogs.h"
#include "tests/support/DialogRecorder.h"
#include "resources/Resources.h"

using namespace platform;
using resources::DialogTemplateById;

namespace {

// Row pictures of the list's client width, red over blue.
PixelView RedOverBlue(DialogWindow& d, int32_t id, std::vector<uint8_t>& row) {
    const int32_t width = d.ListClientWidth(id);
    // The caller owns the buffer because the returned view only points into it: it has to live as
    // long as the view is used. Assigning also clears the picture of the row drawn before.
    row.assign(size_t(width) * 140 * 3, 0);
    // Byte 0 of a pixel is blue and byte 2 red, so stored rows 0 to 69 become the blue lower half.
    for (int32_t y = 0; y < 140; ++y)  // bottom-up: the upper half on the screen is y 70..139
        for (int32_t x = 0; x < width; ++x) row[(size_t(y) * size_t(width) + size_t(x)) * 3 + (y < 70 ? 0 : 2)] = 0xFF;
    return {row.data(), width, 140, width * 3};
}

// RunDialog does not return before the dialog ends, so a test hands its steps to WhenShown first
// and checks the handler's log after the call. The script runs inside the dialog's event loop and
// has to end with something that closes the dialog.
class QtDialogTest : public QtWindowTest {
protected:
    // Runs script once the dialog is up and the engine's timer has run a
    // few times inside it.
    void WhenShown(std::function<void(QDialog&)> script) {
        SetTimer(window, 1, 1);
        auto* poll = new QTimer;
        poll->setInterval(5);
        QObject::connect(poll, &QTimer::timeout, [this, poll, script] {
            auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (!dialog || Timers() < 3) return;
            // Stopped before the script, which may open another event loop in which this timer
            // would fire again and run the script twice.
            poll->stop();
            poll->deleteLater();
            script(*dialog);
        });
        poll->start();
    }
    size_t Timers() const { return size_t(std::count(target.messages.begin(), target.messages.end(), WM_TIMER)); }
};

// The row's picture, keys, a tab click and Enter in one run. The log at the end fixes both the
// calls to the handler and their order.
TEST_F(QtDialogTest, SaveLoadDialogTakesListKeysTabClicksAndEnter) {
    DialogRecorder handler;
    std::vector<uint8_t> row;
    // The row buffer is declared in the test, outside the callback, so the view returned here
    // stays valid while the row is drawn.
    handler.drawRow = [&](DialogWindow& d, int32_t id, int32_t) { return RedOverBlue(d, id, row); };
    handler.onInit = [](DialogWindow& d) {
        d.SetCaption("Data Save");
        for (int i = 0; i < 5; ++i) d.InsertTab(1080, i, "No." + std::to_string(i * 20));
        d.SelectTab(1080, 5);  // no such tab: none selected
        d.SetRowCount(1006, 20);
        d.SelectRow(1006, 0);
    };
    WhenShown([&](QDialog& dialog) {
        EXPECT_EQ(dialog.windowTitle(), "Data Save");
        auto* list = dialog.findChild<QListWidget*>("1006");
        auto* tabs = dialog.findChild<QTabBar*>("1080");
        ASSERT_TRUE(list && tabs);
        EXPECT_EQ(tabs->tabText(4), "No.80");
        EXPECT_EQ(handler.window->SelectedTab(1080), -1);
        EXPECT_EQ(dialog.focusWidget(), list);  // keys go to the rows from the start
        EXPECT_EQ(handler.window->ListClientWidth(1006), list->viewport()->width());
        // The row's picture, its upper half red and its lower half blue.
        QImage rows = list->viewport()->grab().toImage();
        EXPECT_EQ(rows.pixel(5, 5) & 0xFFFFFF, 0xFF0000u);
        EXPECT_EQ(rows.pixel(5, 135) & 0xFFFFFF, 0x0000FFu);
        // The selection moves from row 0 to row 1, yet the log says "key 40 row 0": the handler
        // hears of the key before the list acts on it.
        QTest::keyClick(list, Qt::Key_Down);
        EXPECT_EQ(handler.window->SelectedRow(1006), 1);
        QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(2).center());
        // Return pressed in the list ends the dialog as its OK button would, hence "command 1" and
        // the result IDOK.
        QTest::keyClick(list, Qt::Key_Return);
    });
    EXPECT_EQ(RunDialog(window, DialogTemplateById(154), handler), IDOK) << handler.Joined();
    KillTimer(window, 1);
    // The rows and tabs selected by onInit leave no entry here; the one tab entry is from the
    // mouse click.
    EXPECT_EQ(handler.Joined(), "init; measure 1006; key 40 row 0; tab 1080 2; command 1; ");
}

// The handler opens a message box from within the double click, so three event loops are nested:
// the dialog's, the script's call and the box's. Answering the box must end only the innermost.
TEST_F(QtDialogTest, AQuestionFromARowDoubleClickIsAnsweredAndTheDialogStaysOpen) {
    DialogRecorder handler;
    handler.onDoubleClick = [&](DialogWindow& d, int32_t) {
        handler.log.push_back("answer " + std::to_string(MessageBox(d.Owner(), "overwrite?", "t", MB_OKCANCEL)));
    };
    handler.onInit = [](DialogWindow& d) { d.SetRowCount(1006, 20); };
    WhenShown([&](QDialog& dialog) {
        auto* list = dialog.findChild<QListWidget*>("1006");
        // Has to run before the double click, since mouseDClick returns only when the box is
        // answered. Until then the active modal widget is the dialog, which the cast turns into
        // null, and the tick is ignored.
        auto* answer = new QTimer;
        answer->setInterval(5);
        QObject::connect(answer, &QTimer::timeout, [answer] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box) return;
            answer->stop();
            answer->deleteLater();
            box->button(QMessageBox::Cancel)->click();
        });
        answer->start();
        // As the system gives it: a click, then the double click.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, QPoint(50, 140 + 70));
        // Rows are 140 high, so y = 210 is the middle of row 1, which covers 140 to 279.
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, QPoint(50, 140 + 70));
        EXPECT_EQ(handler.window->SelectedRow(1006), 1);
        // Cancel in the box gave "answer 2" and closed the box alone; the Escape below is what
        // ends the dialog.
        EXPECT_EQ(QApplication::activeModalWidget(), &dialog);
        QTest::keyClick(&dialog, Qt::Key_Escape);
    });
    EXPECT_EQ(RunDialog(window, DialogTemplateById(154), handler), IDCANCEL);
    KillTimer(window, 1);
    EXPECT_EQ(handler.Joined(), "init; measure 1006; dblclk 1 row 1; answer 2; command 2; ");
}

TEST_F(QtDialogTest, CloseButtonCloseBoxAndPostedClose) {
    DialogRecorder handler;
    bool posted = false;  // the close button posts a close, once
    handler.onCommand = [&](DialogWindow& d, int32_t id) {
        // False leaves the command to the dialog, which then ends with that id; true keeps it
        // open. The first cancel is held back and posts a close, the close brings a second cancel,
        // and that one passes.
        if (id != IDCANCEL || posted) return false;
        posted = true;
        d.PostClose();
        return true;
    };
    WhenShown([](QDialog& dialog) { dialog.findChild<QAbstractButton*>("2")->click(); });
    EXPECT_EQ(RunDialog(window, DialogTemplateById(154), handler), IDCANCEL);
    EXPECT_EQ(handler.Joined(), "init; command 2; close; command 2; ");
    // Only the log is cleared. The flag stays set, so in the second run the handler lets the first
    // cancel through and the log is one command shorter.
    handler.log.clear();
    WhenShown([](QDialog& dialog) { dialog.close(); });  // as the close box asks
    EXPECT_EQ(RunDialog(window, DialogTemplateById(154), handler), IDCANCEL);
    KillTimer(window, 1);
    EXPECT_EQ(handler.Joined(), "init; close; command 2; ");
}

// The sheet and its page have a recorder each, which shows where a control's report goes: the
// slider and the check box to the page, Escape to the sheet.
TEST_F(QtDialogTest, SettingsSheetWithAPageReportsItsSliderAndBoxThenEscapes) {
    DialogRecorder sheet, page;
    sheet.onInit = [&](DialogWindow& d) {
        for (const char* tab : {"a", "b", "c"}) d.InsertTab(1022, 3, tab);
        d.CreatePage(DialogTemplateById(159), page, 20, 40);
        d.SelectTab(1022, 0);
    };
    page.onInit = [](DialogWindow& d) {
        // The range comes first because a QSlider clamps its value to its range, which ends at 99
        // by default: 100 would not be kept.
        d.SetSliderRange(1009, 0, 250);
        d.SetSliderPos(1009, 100);
        d.SetCheck(1013, true);
    };
    WhenShown([&](QDialog& dialog) {
        auto* slider = dialog.findChild<QSlider*>("1009");
        ASSERT_TRUE(slider);
        // The controls are children of the page's widget, which sits where CreatePage was told to
        // put it.
        EXPECT_EQ(slider->parentWidget()->pos(), QPoint(20, 40));
        QStringList labels;
        for (auto* label : dialog.findChildren<QLabel*>()) labels << label->text();
        EXPECT_TRUE(labels.contains(QString::fromUtf8("テキスト表示速度")));
        slider->setFocus();
        // One step from 100 to 101, logged with code 1 and then with code 8.
        QTest::keyClick(slider, Qt::Key_Right);
        // Qt reports a changed position as a drag only while the slider is down. The move logs
        // code 5, the release 4 and then 8, all with 200.
        slider->setSliderDown(true);  // a drag to 200
        slider->setSliderPosition(200);
        slider->setSliderDown(false);
        dialog.findChild<QAbstractButton*>("1013")->click();
        QTest::keyClick(&dialog, Qt::Key_Escape);
    });
    EXPECT_EQ(RunDialog(window, DialogTemplateById(158), sheet), IDCANCEL);
    KillTimer(window, 1);
    EXPECT_EQ(page.Joined(),
              "init; scroll 1009 1 101; scroll 1009 8 101; scroll 1009 5 200; scroll 1009 4 200; scroll 1009 8 200; "
              "command 1013; ");
    // Nothing from the page shows up in the sheet's log.
    EXPECT_EQ(sheet.Joined(), "init; command 2; ");
}

}  // namespace
