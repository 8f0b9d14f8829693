/*
 * Checks that a modal box holds its caller until a button is pressed while the engine's timer
 * messages still reach the window's target. MessageBox and ShowAboutBox return only once the box
 * is closed, so each test first starts a Qt timer; it fires in the box's own event loop, finds the
 * active modal widget and clicks. The return value, the recorded messages and what is left in the
 * queue are then compared.
 */
#include <QAbstractButton>
#include <QDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QTimer>
#include <algorithm>
#include <functional>

#include "QtWindowFixture.h"

using namespace platform;

namespace {

class QtModalTest : public QtWindowTest {
protected:
    // Once the engine's timer has run a few times inside the box, presses a
    // key at the blocked main window and then answers with the button.
    void AnswerLater(std::function<QAbstractButton*(QWidget* box)> button) {
        SetTimer(window, 1, 1);
        auto* poll = new QTimer;
        poll->setInterval(5);
        QObject::connect(poll, &QTimer::timeout, [this, poll, button] {
            QWidget* box = QApplication::activeModalWidget();
            // A tick before the box is up, or before three WM_TIMER reached the target, does
            // nothing. The click itself thus depends on the queue being served inside the box.
            if (!box || Timers() < 3) return;
            QKeyEvent key(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier);
            QCoreApplication::sendEvent(Client(), &key);
            poll->stop();
            poll->deleteLater();
            button(box)->click();
        });
        poll->start();
    }
    size_t Timers() const { return size_t(std::count(target.messages.begin(), target.messages.end(), WM_TIMER)); }
};

struct BoxCase {
    uint32_t type;
    QMessageBox::StandardButton click;
    int answer;
};

TEST_F(QtModalTest, MessageBoxAnswersAndKeepsTheQueueFlowing) {
    const BoxCase cases[] = {
        {MB_OK | MB_ICONINFORMATION, QMessageBox::Ok, IDOK},
        {MB_OKCANCEL | MB_ICONWARNING, QMessageBox::Cancel, IDCANCEL},
        {MB_OKCANCEL, QMessageBox::Ok, IDOK},
        {MB_YESNO | MB_ICONQUESTION, QMessageBox::Yes, IDYES},
        {MB_YESNO | MB_ICONERROR, QMessageBox::No, IDNO},
    };
    for (const BoxCase& c : cases) {
        SCOPED_TRACE(c.type);
        // Timers() counts the whole record, so ticks left from the case before would let the next
        // box be answered at once.
        target.messages.clear();
        AnswerLater([&](QWidget* box) { return static_cast<QMessageBox*>(box)->button(c.click); });
        EXPECT_EQ(MessageBox(window, "text", "title", c.type), c.answer);
        // Stopped before Drain, whose result has to be empty: a running timer could add its own
        // messages.
        KillTimer(window, 1);
        EXPECT_GE(Timers(), 3u);
        EXPECT_TRUE(Drain().empty());  // the key pressed at the blocked window was not queued
    }
}

TEST_F(QtModalTest, AfterQuitTheBoxStillWaitsAndTheQuitStaysQueued) {
    // The quit is in the queue before the box opens. The box must not take it as its answer or
    // swallow it: the exit code 3 is still in wParam afterwards.
    PostQuitMessage(3);
    auto* answer = new QTimer;
    answer->setSingleShot(true);
    QObject::connect(answer, &QTimer::timeout, [answer] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()))
            box->button(QMessageBox::Yes)->click();
        answer->deleteLater();
    });
    answer->start(60);
    EXPECT_EQ(MessageBox(window, "text", "title", MB_YESNO), IDYES);
    Message m;
    ASSERT_TRUE(PeekMessage(m));
    EXPECT_EQ(m.message, WM_QUIT);
    EXPECT_EQ(m.wParam, 3u);
}

TEST_F(QtModalTest, AboutBoxShowsCaptionTextAndOk) {
    QString caption, text;
    AnswerLater([&](QWidget* box) {
        caption = box->windowTitle();
        // The texts of all labels are joined, so any further label with text would fail the
        // comparison.
        for (auto* label : box->findChildren<QLabel*>()) text += label->text();
        auto buttons = box->findChildren<QAbstractButton*>();
        EXPECT_EQ(buttons.size(), 1);
        return buttons.value(0);
    });
    ShowAboutBox(window, {"About", "\x83\x65\x83\x58\x83\x67"});  // "テスト"
    KillTimer(window, 1);
    EXPECT_EQ(caption, "About");
    EXPECT_EQ(text, QString::fromUtf8("テスト"));
    EXPECT_GE(Timers(), 3u);
}

}  // namespace
