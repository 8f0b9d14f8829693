#pragma once
#include <gtest/gtest.h>

#include <QApplication>
#include <QWidget>
#include <cstdlib>
#include <vector>

#include "platform/MessageQueue.h"
#include "platform/qt/QtBackend.h"

// One Qt backend for the whole binary (Qt allows one application), on the
// offscreen platform, with a fresh shown main window for every test.
inline platform::QtBackend& TheBackend() {
    static int argc = 1;
    static char name[] = "test_platform_qt";
    static char* argv[] = {name, nullptr};
    static platform::QtBackend* backend = [] {
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
        auto* b = new platform::QtBackend(argc, argv);
        platform::Install(b);
        return b;
    }();
    return *backend;
}

// Records what the engine's window procedure would receive.
struct RecordingTarget : platform::WindowTarget {
    std::vector<uint32_t> messages;
    intptr_t WindowProc(uint32_t message, uintptr_t, intptr_t) override {
        messages.push_back(message);
        return 0;
    }
};

class QtWindowTest : public ::testing::Test {
protected:
    static constexpr int kWidth = 320, kHeight = 240;

    void SetUp() override {
        TheBackend();
        platform::ThreadQueue().Reset();
        menu = {{"File", 0, {{"Quit", 101, {}}}}};
        platform::WindowDesc desc;
        desc.caption = "test";
        desc.frame = {40, 30, 400, 300};
        desc.menu = &menu;
        desc.target = &target;
        window = platform::CreateMainWindow(desc);
        platform::SetClientSize(window, kWidth, kHeight);
        platform::ShowWindow(window, true);
        Drain();
    }

    void TearDown() override {
        platform::DestroyWindow(window);
        platform::ThreadQueue().Reset();
    }

    // Every queued message except paints, after Qt delivered what it had.
    std::vector<platform::Message> Drain() {
        std::vector<platform::Message> out;
        platform::Message m;
        while (platform::PeekMessage(m))
            if (m.message != platform::WM_PAINT) out.push_back(m);
        return out;
    }

    QWidget* Top() const {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->findChild<QWidget*>("client")) return w;
        return nullptr;
    }
    QWidget* Client() const { return Top()->findChild<QWidget*>("client"); }

    platform::Menu menu;
    RecordingTarget target;
    platform::WindowHandle window = 0;
};
