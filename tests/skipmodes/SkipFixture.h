#pragma once
#include <string>

#include "tests/choices/ChoiceFixture.h"

// The choice fixture's engine with a main window captioned "skip", the
// message window's text shown at once and a 100 ms frame time.
class SkipTest : public ChoiceTest {
protected:
    void SetUp() override {
        ChoiceTest::SetUp();
        window = backend->CreateNativeWindow({"skip", {0, 0, 800, 600}});
        m->MainWindowHandle = window;
        m->Caption = "skip";
        m->FrameTime = 100;
    }
    // A new engine and backend for the next case of a table.
    void Fresh() {
        TearDown();
        SetUp();
    }
    void Steps(int count) {
        for (int i = 0; i < count && m->EngineRunning; ++i) m->Step(window, nullptr);
    }
    // Steps until the message window waits for a page click (or gives up).
    void RunToPageWait(int limit = 40) {
        for (int i = 0; i < limit && m->EngineRunning && !m->TextWin.PageWaitOn(); ++i) m->Step(window, nullptr);
    }
    std::string WindowCaption() const { return backend->WindowState(window)->caption; }
    // Marks the lines read whose keys (the line index after each) are given.
    void MarkRead(std::initializer_list<int32_t> keys) {
        for (int32_t key : keys) m->ReadMarks[0][key] = 1;
    }

    platform::WindowHandle window = 0;
};
