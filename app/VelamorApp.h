#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "app/MainWnd.h"
#include "executive/MainExecutive.h"
#include "platform/Platform.h"

// The application object: builds the engine with itself, then runs the
// whole life of the program from InitInstance.
class CVelamorApp {
public:
    CVelamorApp();
    ~CVelamorApp();

    // Start-up, the game loop and the end; the program's exit code.
    int InitInstance();

    // The pieces of InitInstance, callable one by one.
    bool StartUp();      // steps before the loop; false: end without a loop
    bool LoopTurn();     // one turn of the game loop; false once WM_QUIT came
    void GameLoop();
    void Finish();

    void OnMenuCommand(platform::WindowHandle window, uint32_t id);
    void ShutdownOnClose();
    void FeedSpecialMode(uint32_t message, uintptr_t wParam, intptr_t lParam, platform::WindowHandle window);

    // Window-message routing by engine mode.
    intptr_t DispatchWindowMessage(platform::WindowHandle handle, uint32_t message, uintptr_t wParam,
                                   intptr_t lParam);
    void HandleTextModeMessage(platform::WindowHandle h, uint32_t m, uintptr_t w, intptr_t l);
    void HandleChoiceModeMessage(platform::WindowHandle h, uint32_t m, uintptr_t w, intptr_t l);
    void HandleSaveLoadModeMessage(platform::WindowHandle h, uint32_t m, uintptr_t w, intptr_t l);
    void HandleCommonMessage(platform::WindowHandle h, uint32_t m, uintptr_t w, intptr_t l);

    // Presentation.
    void PresentDirtyRects();
    void PaintBackBuffer();
    void CollectRefreshRates();
    bool TryFullScreen();

    // The decimal scene number of a command line; 0 when there is none or
    // when it does not fit an int.
    static int32_t ParseSceneNumber(const std::string& line);

    MainExecutive& Engine() { return engine; }
    CMainWnd& MainWindow() { return mainWnd_; }
    int ExitCode() const { return exitCode_; }

    MainExecutive engine;
    int32_t MouseX = 0;
    int32_t MouseY = 0;
    int32_t MenuBarHeight = 0;
    int32_t MenuDropped = 0;
    int32_t WholeScale = 0;
    int32_t FullScreen = 0;
    int32_t SoftwareScaling = 0;
    platform::Message LoopMessage{};

private:
    CMainWnd mainWnd_;
    uint32_t lastTick_ = 0;
    int exitCode_ = 0;
};
