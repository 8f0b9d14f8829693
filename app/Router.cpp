#include "app/VelamorApp.h"

intptr_t CVelamorApp::DispatchWindowMessage(platform::WindowHandle h, uint32_t m, uintptr_t w, intptr_t l) {
    // The mode is read again before each test: a handler that changes it
    // hands the same message on to the next mode's handler.
    if (engine.Mode == ModeText) HandleTextModeMessage(h, m, w, l);
    if (engine.Mode == ModeChoice) HandleChoiceModeMessage(h, m, w, l);
    if (engine.Mode == ModeSaveLoad) HandleSaveLoadModeMessage(h, m, w, l);
    HandleCommonMessage(h, m, w, l);
    return 0;
}

void CVelamorApp::HandleTextModeMessage(platform::WindowHandle, uint32_t m, uintptr_t, intptr_t) {
    if (m == platform::WM_PAINT) PaintBackBuffer();
}

void CVelamorApp::HandleChoiceModeMessage(platform::WindowHandle, uint32_t m, uintptr_t, intptr_t) {
    if (m == platform::WM_PAINT) PaintBackBuffer();
}

void CVelamorApp::HandleSaveLoadModeMessage(platform::WindowHandle, uint32_t m, uintptr_t, intptr_t) {
    if (m == platform::WM_PAINT) PaintBackBuffer();
}

void CVelamorApp::HandleCommonMessage(platform::WindowHandle h, uint32_t m, uintptr_t w, intptr_t l) {
    switch (m) {
        case platform::WM_DESTROY: platform::PostQuitMessage(0); break;
        case platform::WM_KEYDOWN:
            if (w == platform::VK_ESCAPE) platform::PostMessage(h, platform::WM_CLOSE, 0, 0);
            break;
        case platform::WM_COMMAND: OnMenuCommand(h, uint32_t(platform::LoWord(w))); break;
        case platform::WM_TIMER: engine.Audio.RunFader(); break;
        case platform::WM_MOUSEMOVE:
            MouseX = platform::XFromLParam(l);
            MouseY = platform::YFromLParam(l);
            if (FullScreen == 1) DropMenuBar(MouseY);
            break;
        default: break;
    }
}
