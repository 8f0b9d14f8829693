/*
 * Creates the game's main window and carries out its closing. A close request first passes the
 * optional exit question, then the movie stop and ShutdownOnClose, and only then is the window
 * destroyed. The destroy message in turn stops the audio and clears the handle.
 */
#include "app/MainWnd.h"

#include "app/VelamorApp.h"
#include "resources/Resources.h"

CMainWnd::~CMainWnd() {
    if (platform::IsWindow(handle_)) platform::DestroyWindow(handle_);
}

bool CMainWnd::Create(const std::string& caption) {
    platform::WindowDesc desc;
    desc.caption = caption;
    desc.frame = {50, 50, 800, 600};
    desc.menu = &resources::Menu130();
    desc.target = this;
    handle_ = platform::CreateMainWindow(desc);
    return handle_ != 0;
}

intptr_t CMainWnd::WindowProc(uint32_t message, uintptr_t wParam, intptr_t lParam) {
    app_.DispatchWindowMessage(handle_, message, wParam, lParam);
    switch (message) {
        case platform::WM_CLOSE: OnClose(); return 0;
        case platform::WM_DESTROY: OnDestroy(); return 0;
        default: return platform::DefWindowProc(handle_, message, wParam, lParam);
    }
}

void CMainWnd::OnClose() {
    MainExecutive& engine = app_.Engine();
    // An engine that never finished initialising closes without a question, and CloseConfirmed
    // then skips its save as well.
    if (engine.InitDone == 1 && engine.ExitQuestion != 0 &&
        platform::MessageBox(handle_, "終了しますか？", engine.Caption,
                             platform::MB_YESNO | platform::MB_ICONQUESTION) != platform::IDYES)
        return;
    CloseConfirmed();
}

void CMainWnd::CloseConfirmed() {
    if (app_.Engine().InitDone == 1) {
        app_.Engine().Movie.StopIfPlaying();
        app_.ShutdownOnClose();
    }
    platform::DestroyWindow(handle_);
}

void CMainWnd::OnDestroy() {
    app_.Engine().Audio.ShutdownAll();
    // With the handle cleared, the presenting functions find no window and return early.
    handle_ = 0;
}
