#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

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
    void HandleSpecialListMessage(platform::WindowHandle h, uint32_t m, uintptr_t w, intptr_t l);
    // MouseX, MouseY := the message's position in game coordinates.
    void StoreMappedMouse(intptr_t lParam);
    // Held keys: Ctrl skips any text, Shift only text already read.
    void OnCtrlDown();
    void OnCtrlUp();
    void OnShiftDown();
    void OnShiftUp();
    // The choice index of a digit or keypad key: 1..9 the first to ninth
    // entry, 0 the tenth, with Alt ten more; -1 for other keys.
    static int ChoiceIndexOf(uintptr_t key, bool alt);
    // Space acts as a click that hits no button.
    void OnSpaceKey();

    // ---- presentation and full screen (app/Presentation.cpp) ----
    void PresentDirtyRects();
    void PaintBackBuffer();
    // The keyframe mode shows the whole back buffer every turn.
    void PresentWholeBackBuffer();
    void CollectRefreshRates();
    bool TryFullScreen();
    int EnterFullScreen(int bitsPerPixel);
    // Menu command 32772 and Alt+Enter.
    void ToggleFullScreen();
    // At close: the desktop's display mode comes back; FullScreen is kept
    // for the global save.
    void RestoreDisplayAtClose();
    // WM_MOUSEMOVE in full screen: the menu bar drops down while the pointer
    // is at the top row (y of the unmapped window position).
    void DropMenuBar(int32_t y);
    // A window position in game coordinates (software full screen maps it
    // out of the output rectangle).
    platform::Point MapMouseToGame(int32_t x, int32_t y) const;

    int32_t ReenterFullScreen = 0;
    int32_t RefreshRateChoice = 0;  // 0 the mode's own rate, k the k-th of the list
    std::vector<int32_t> RefreshRates;
    double ScaleX = 1.0;
    double ScaleY = 1.0;
    platform::Rect SavedPlacement;
    platform::Rect SavedWindowRect;
    platform::Rect SoftwareWindowRect;
    // ---- end of presentation ----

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
