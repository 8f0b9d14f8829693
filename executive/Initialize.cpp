/*
 * Brings the engine from a bare window to the point where the script can step. The start script is
 * loaded first, because its definitions supply the screen size, colours, variable counts and
 * special scenes used by the later steps. Media lists, devices and display objects follow, then
 * the message window and the variables. A script exception at any point ends in one message box
 * and a request to close the window.
 */
#include <cstdio>

#include "common/ScriptException.h"
#include "executive/MainExecutive.h"

void MainExecutive::Initialize(platform::WindowHandle window) {
    MainWindowHandle = window;
    try {
        // The stage number appears in the error title: a failure from here on shows 1, and one
        // after the later assignment shows 4.
        InitStage = 1;
        EngineRunning = 1;
        Archives.StartScene = StartScriptNumber;
        Mode = ModeText;
        ChoiceOpen = ClickMapActive = EnabledButtonsOnly = CurrentScene = OpenBlockCount = 0;

        Archives.OpenAndLoadStartScript(ModuleDir);
        SetCaption();
        const SystemDefinitions& defs = Archives.Definitions();
        SaveVersion = defs.Get("VR:");
        MessageWindowLayoutAtStart = defs.Get("GM:");

        Archives.LoadMusicFileNames();
        Archives.LoadMovieFileNames();
        Archives.LoadHiddenLayers();
        Draw.SetHiddenLayers(Archives.HiddenLayers);
        Audio.BuildBgmPathList(Archives.MusicFileNames, ModuleDir);
        Movie.BuildPathList(Archives.MovieFileNames, ModuleDir);
        Audio.CreateDevice(window);
        Audio.CreateChannels(Archives.CategoryCount('u'));
        Audio.FadeTick = 100;
        platform::SetTimer(window, 1, 100);
        Draw.CreateBackBuffer(defs.Get("W:"), defs.Get("H:"), defs.Get("L:"));
        Draw.CreateDisplayObjects(Archives);
        ReadSaveListStyles();
        BuildEntryRecordsAndClickMaps();

        FrameTime = 0;
        LayerAnimationsActive = TimedWaitActive = LayerMoveActive = BranchWaitActive = 0;
        MovieWaitActive = KeyframeRunning = 0;
        KeyframeClickEnds = -1;
        WaitCountdown = 0;
        InitStage = 4;
        InitDone = 1;

        TextWin.EnumerateFonts();
        // Each part is cut to one byte and packed with red lowest: 255, 128 and 0 give 0x0080FF.
        TextWin.TextColour = uint32_t(defs.Get("FR:") & 0xFF) | uint32_t(defs.Get("FG:") & 0xFF) << 8 |
                             uint32_t(defs.Get("FB:") & 0xFF) << 16;
        TextWin.ShadowColour = uint32_t(defs.Get("BR:") & 0xFF) | uint32_t(defs.Get("BG:") & 0xFF) << 8 |
                               uint32_t(defs.Get("BB:") & 0xFF) << 16;
        // The message window is set up once its colours are known, with its
        // frame and wait mark; the text-window commands find it set up.
        SetupTextWindow();
        ReadMarks.clear();
        // Indexing alone creates an empty map of marks for each scene.
        for (int32_t scene = 0; scene < Archives.CategoryCount('a'); ++scene) ReadMarks[scene];
        GV = defs.Get("GV:");
        GlobalVariables.clear();
        for (int32_t i = 0; i < GV; ++i) GlobalVariables[i] = 0;
        NV = defs.Get("NV:");
        NormalVariables.clear();
        for (int32_t i = 0; i <= NV; ++i) NormalVariables[i] = 0;
        RightClickScene = defs.Get("RC:");
        WheelScene = defs.Get("WH:");
        Archives.LoadNestedIntLists();
        ResetScriptArrays();
        Archives.LoadPairList();

        if (Archives.StartScene != 0) {
            CallFrame frame;
            // The frame records scene 0 at its current line, so a return from the start scene has
            // a place to go back to.
            frame.Scene = 0;
            frame.Line = Archives.Scene().LineIndex;
            CallStack.push_back(frame);
            LocalVariables.clear();
            LocalCount = 0;
            JumpToScene(Archives.StartScene);
            if (TextWin.HoldsText()) TextWin.BeginPageWait();
        }
    } catch (const ScriptException& e) {
        char title[64];
        std::snprintf(title, sizeof title, "初期起動エラー %d", InitStage);
        platform::MessageBox(window, e.Text(), title, platform::MB_OK | platform::MB_ICONERROR);
        // InitDone may already be 1 when a later step throws, so it is taken back here.
        InitDone = 0;
        platform::PostMessage(window, platform::WM_CLOSE, 0, 0);
        EngineRunning = 0;
    }
}
