// Template dialogs of Qt widgets on the offscreen platform: the save/load
// dialog and the settings sheet with a page open, take keys, report to their
// handlers and close, while the engine's queue keeps flowing.
#include <QAbstractButton>
#include <QDialog>
#include <QLabel>
#include <QListWidget>
#include <QSlider>
#include <QTabBar>
#include <QTimer>
#include <QtTest/QTest>
#include <algorithm>
#include <functional>
#include <string>

#include "QtWindowFixture.h"
#include "platform/Dialogs.h"
#include "resources/Resources.h"

using namespace platform;
using resources::DialogTemplateById;

namespace {

struct Recorder : DialogHandler {
    std::vector<std::string> log;
    DialogWindow* window = nullptr;
    std::function<void(DialogWindow&)> onInit;
    bool postOnClose = false;  // the close button posts a close first
    std::vector<uint8_t> row;  // one row picture, red over blue

    void OnInitDialog(DialogWindow& d) override {
        window = &d;
        if (onInit) onInit(d);
    }
    void OnCommand(DialogWindow& d, int32_t id) override {
        log.push_back("command " + std::to_string(id) + (d.IsChecked(id) ? " checked" : ""));
        if (postOnClose && id == IDCANCEL) {
            postOnClose = false;
            d.PostClose();
            return;
        }
        DialogHandler::OnCommand(d, id);
    }
    void OnClose(DialogWindow& d) override {
        log.push_back("close");
        DialogHandler::OnClose(d);
    }
    void OnHScroll(DialogWindow&, int32_t id, int32_t code, int32_t pos) override {
        log.push_back("scroll " + std::to_string(id) + " " + std::to_string(code) + " " + std::to_string(pos));
    }
    void OnTabChange(DialogWindow& d, int32_t id) override {
        log.push_back("tab " + std::to_string(id) + " " + std::to_string(d.SelectedTab(id)));
    }
    void OnListKeyDown(DialogWindow& d, int32_t id, uint32_t vk) override {
        log.push_back("key " + std::to_string(vk) + " row " + std::to_string(d.SelectedRow(id)));
    }
    void OnListDoubleClick(DialogWindow&, int32_t, int32_t row) override {
        log.push_back("dblclk " + std::to_string(row));
    }
    int32_t RowHeight(DialogWindow&, int32_t) override { return 140; }
    PixelView DrawRow(DialogWindow& d, int32_t id, int32_t) override {
        const int32_t width = d.ListClientWidth(id);
        row.assign(size_t(width) * 140 * 3, 0);
        for (int32_t y = 70; y < 140; ++y)  // bottom-up: the upper half on the screen
            for (int32_t x = 0; x < width; ++x) row[(size_t(y) * size_t(width) + size_t(x)) * 3 + 2] = 0xFF;
        for (int32_t y = 0; y < 70; ++y)
            for (int32_t x = 0; x < width; ++x) row[(size_t(y) * size_t(width) + size_t(x)) * 3] = 0xFF;
        return {row.data(), width, 140, width * 3};
    }
};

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
            poll->stop();
            poll->deleteLater();
            script(*dialog);
        });
        poll->start();
    }
    size_t Timers() const { return size_t(std::count(target.messages.begin(), target.messages.end(), WM_TIMER)); }
    static std::string Log(const std::vector<std::string>& log) {
        std::string all;
        for (const std::string& s : log) all += s + "; ";
        return all;
    }
};

TEST_F(QtDialogTest, SaveLoadDialogTakesListKeysTabClicksAndEnter) {
    Recorder handler;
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
        EXPECT_EQ(handler.window->ListClientWidth(1006), list->viewport()->width());
        // The row's picture, its upper half red and its lower half blue.
        QImage rows = list->viewport()->grab().toImage();
        EXPECT_EQ(rows.pixel(5, 5) & 0xFFFFFF, 0xFF0000u);
        EXPECT_EQ(rows.pixel(5, 135) & 0xFFFFFF, 0x0000FFu);
        QTest::keyClick(list, Qt::Key_Down);
        EXPECT_EQ(handler.window->SelectedRow(1006), 1);
        QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(2).center());
        QTest::keyClick(list, Qt::Key_Return);
    });
    EXPECT_EQ(RunDialog(window, DialogTemplateById(154), handler), IDOK) << Log(handler.log);
    KillTimer(window, 1);
    EXPECT_EQ(Log(handler.log), "key 40 row 0; tab 1080 2; command 1; ");
}

TEST_F(QtDialogTest, CloseButtonCloseBoxAndPostedClose) {
    Recorder handler;
    handler.postOnClose = true;
    WhenShown([](QDialog& dialog) { dialog.findChild<QAbstractButton*>("2")->click(); });
    EXPECT_EQ(RunDialog(window, DialogTemplateById(154), handler), IDCANCEL);
    EXPECT_EQ(Log(handler.log), "command 2; close; command 2; ");
    handler.log.clear();
    WhenShown([](QDialog& dialog) { dialog.close(); });  // as the close box asks
    EXPECT_EQ(RunDialog(window, DialogTemplateById(154), handler), IDCANCEL);
    KillTimer(window, 1);
    EXPECT_EQ(Log(handler.log), "close; command 2; ");
}

TEST_F(QtDialogTest, SettingsSheetWithAPageReportsItsSliderAndBoxThenEscapes) {
    Recorder sheet, page;
    sheet.onInit = [&](DialogWindow& d) {
        for (const char* tab : {"a", "b", "c"}) d.InsertTab(1022, 3, tab);
        d.CreatePage(DialogTemplateById(159), page, 20, 40);
        d.SelectTab(1022, 0);
    };
    page.onInit = [](DialogWindow& d) {
        d.SetSliderRange(1009, 0, 250);
        d.SetSliderPos(1009, 100);
        d.SetCheck(1013, true);
    };
    WhenShown([&](QDialog& dialog) {
        auto* slider = dialog.findChild<QSlider*>("1009");
        ASSERT_TRUE(slider);
        EXPECT_EQ(slider->parentWidget()->pos(), QPoint(20, 40));
        QStringList labels;
        for (auto* label : dialog.findChildren<QLabel*>()) labels << label->text();
        EXPECT_TRUE(labels.contains(QString::fromUtf8("テキスト表示速度")));
        slider->setFocus();
        QTest::keyClick(slider, Qt::Key_Right);
        slider->setSliderDown(true);  // a drag to 200
        slider->setSliderPosition(200);
        slider->setSliderDown(false);
        dialog.findChild<QAbstractButton*>("1013")->click();
        QTest::keyClick(&dialog, Qt::Key_Escape);
    });
    EXPECT_EQ(RunDialog(window, DialogTemplateById(158), sheet), IDCANCEL);
    KillTimer(window, 1);
    EXPECT_EQ(Log(page.log),
              "scroll 1009 1 101; scroll 1009 8 101; scroll 1009 5 200; scroll 1009 4 200; scroll 1009 8 200; "
              "command 1013; ");
    EXPECT_EQ(Log(sheet.log), "command 2; ");
}

}  // namespace
