#include "app/VelamorApp.h"

#include <cctype>
#include <climits>
#include <cstdio>

#include "resources/Resources.h"

CVelamorApp::CVelamorApp() : mainWnd_(*this) {
    // The static application object must not outlive the registries its
    // window and messages use.
    platform::PrepareRegistries();
    // The global save keeps the display settings that the application holds.
    engine.FullScreenSetting = &FullScreen;
    engine.SoftwareScalingSetting = &SoftwareScaling;
    // The settings sheet's screen page edits the full-screen choices.
    engine.ReenterFullScreenSetting = &ReenterFullScreen;
    engine.RefreshRateChoiceSetting = &RefreshRateChoice;
    engine.RefreshRateList = &RefreshRates;
}

CVelamorApp::~CVelamorApp() = default;

int32_t CVelamorApp::ParseSceneNumber(const std::string& line) {
    size_t i = 0;
    while (i < line.size() && std::isspace(static_cast<unsigned char>(line[i]))) ++i;
    bool negative = false;
    if (i < line.size() && (line[i] == '+' || line[i] == '-')) negative = line[i++] == '-';
    int64_t value = 0;
    for (; i < line.size() && std::isdigit(static_cast<unsigned char>(line[i])); ++i) {
        value = value * 10 + (line[i] - '0');
        if (value > int64_t(INT_MAX) + 1) return 0;
    }
    if (negative) value = -value;
    if (value > INT_MAX || value < INT_MIN) return 0;
    return int32_t(value);
}

bool CVelamorApp::StartUp() {
    if (!mainWnd_.Create("Velamor")) return false;
    platform::WindowHandle window = mainWnd_.Handle();

    std::string line = platform::CommandLine();
    if (!line.empty()) engine.StartScriptNumber = ParseSceneNumber(line);

    engine.Initialize(window);
    platform::SetSmallIcon(window, resources::Icon251());

    const SystemDefinitions& defs = engine.Archives.Definitions();
    int32_t w = defs.Get("W:"), h = defs.Get("H:");
    if (engine.InitDone && w > 0 && h > 0) platform::SetClientSize(window, w, h);
    platform::ShowWindow(window, true);
    platform::FillWindowRect(window, {0, 0, w, h}, 0x000000);
    MenuBarHeight = platform::GetSystemMetric(platform::SM_CYMENU);

    char caption[1100];
    if (engine.AutoMode)
        std::snprintf(caption, sizeof caption, "%s（Auto Mode）", engine.Caption.c_str());
    else
        std::snprintf(caption, sizeof caption, "%s", engine.Caption.c_str());
    platform::SetCaption(window, caption);
    lastTick_ = platform::GetTickCount();

    // After an initialisation error the posted close must find nothing to
    // ask or save: go straight to the loop.
    if (!engine.InitDone) return true;

    engine.ChooseSaveFolder();
    if (engine.ReadGlobalSave() == 0) return false;
    CollectRefreshRates();
    if (FullScreen == 1 && !TryFullScreen()) FullScreen = 0;
    return true;
}

bool CVelamorApp::LoopTurn() {
    uint32_t now = platform::GetTickCount();
    engine.FrameTime = now - lastTick_;
    lastTick_ = now;

    platform::WindowHandle window = mainWnd_.Handle();
    if (engine.Mode == ModeKeyframe) {
        bool finish = engine.KeyframeClickEnds == 1 && LoopMessage.message == platform::WM_LBUTTONDOWN;
        if (finish) LoopMessage.message = 0;
        engine.StepKeyframeAnimation(finish);
        PresentWholeBackBuffer();
    } else {
        engine.Step(window, &LoopMessage);
        if (engine.Mode == ModeSpecialList)
            FeedSpecialMode(LoopMessage.message, LoopMessage.wParam, LoopMessage.lParam, window);
        PresentDirtyRects();
    }

    // SIGTERM or SIGINT: the player ends as after a confirmed close.
    if (platform::TakeTerminationRequest() && platform::IsWindow(window)) mainWnd_.CloseConfirmed();

    platform::Message m;
    while (platform::PeekMessage(m)) {
        if (m.message == platform::WM_QUIT) {
            exitCode_ = int(m.wParam);
            return false;
        }
        LoopMessage = m;
        platform::TranslateMessage(m);
        platform::DispatchMessage(m);
    }
    return true;
}

void CVelamorApp::GameLoop() {
    while (LoopTurn()) {
    }
}

// The window ends here, while the backend that made it is still installed,
// whatever way the loop ended.
void CVelamorApp::Finish() {
    if (platform::IsWindow(mainWnd_.Handle())) platform::DestroyWindow(mainWnd_.Handle());
}

int CVelamorApp::InitInstance() {
    if (StartUp()) GameLoop();
    Finish();
    return exitCode_;
}

void CVelamorApp::OnMenuCommand(platform::WindowHandle window, uint32_t id) {
    switch (id) {
        case resources::IdExit: platform::PostMessage(window, platform::WM_CLOSE, 0, 0); break;
        case resources::IdSettings: engine.RunSettingsDialog(); break;
        case resources::IdFullScreen: ToggleFullScreen(); break;
        case resources::IdAbout: platform::ShowAboutBox(window, resources::AboutBox102(engine.Caption)); break;
        default: break;
    }
}

void CVelamorApp::ShutdownOnClose() {
    // The menu goes with the window; a full screen is left first.
    RestoreDisplayAtClose();
    engine.SaveGlobal();
    engine.WaitForGlobalSave();  // the file is on the disk before the program ends
    engine.ReportGlobalSaveFailure();
}

// The router has handed the screen this turn's pointer and clicks already
// (LoopMessage only repeats the last of them); the feeder keeps the clock,
// steps the screen and gives up the processor for 1 ms.
void CVelamorApp::FeedSpecialMode(uint32_t, uintptr_t, intptr_t, platform::WindowHandle) {
    SpecialModeList& list = engine.Special;
    const uint32_t t = platform::GetTickCount();
    list.Tick = t;
    list.Elapsed = t - list.PreviousTick;
    list.PreviousTick = t;
    list.Step();
    platform::Sleep(1);
}
