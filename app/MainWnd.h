#pragma once
#include "platform/Platform.h"

class CVelamorApp;

// The main window. Every message goes first to the application's router,
// then to its own map (close and destroy), then to the default handling.
class CMainWnd : public platform::WindowTarget {
public:
    explicit CMainWnd(CVelamorApp& app) : app_(app) {}
    ~CMainWnd() override;

    bool Create(const std::string& caption);
    platform::WindowHandle Handle() const { return handle_; }

    intptr_t WindowProc(uint32_t message, uintptr_t wParam, intptr_t lParam) override;
    void OnClose();
    // The close after a Yes to the exit question (or a termination signal):
    // the global save is written and the window ends.
    void CloseConfirmed();
    void OnDestroy();

private:
    CVelamorApp& app_;
    platform::WindowHandle handle_ = 0;
};
