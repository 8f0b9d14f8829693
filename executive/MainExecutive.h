#pragma once
#include <cstdint>
#include <deque>
#include <map>
#include <string>
#include <vector>

#include "archives/LZW.h"
#include "common/ByteBuffer.h"
#include "common/CData.h"
#include "common/DirtyRectQueue.h"
#include "common/ScriptRecord.h"
#include "compositor/CDraw.h"
#include "platform/Platform.h"
#include "sound/MoviePlayer.h"
#include "sound/Sound.h"
#include "textwindow/CTextWin.h"

enum EngineMode : int32_t {
    ModeText = 0,
    ModeChoice = 1,
    ModeSaveLoad = 2,
    ModeKeyframe = 3,
    ModeSpecialList = 4,
};

// The operand collector of the current script line.
struct CommandOperands {
    int32_t LineFinished = 0;
    std::vector<int32_t> Numbers;
    std::vector<int32_t> Variables;
    std::vector<char> Operators;
    std::vector<std::string> Strings;
    // 'M' '#' code, 'M' '$' = 9999, else -1.
    int ReadCommandCode(ScriptRecord& line);
};

// One call of a sub-script.
struct CallFrame {
    int32_t Scene = 0;
    int32_t Line = 0;
    int32_t RevealPosition = 0;
    int32_t OpenBlockCount = 0;
    std::map<int32_t, int32_t> Locals;
    int32_t LocalCount = 0;
};

// The engine hub: owns every engine part for the whole run and drives them.
class MainExecutive : public CData {
public:
    MainExecutive();
    ~MainExecutive() override;

    void SaveState() override;
    void LoadState() override;

    void Initialize(platform::WindowHandle window);
    void Step(platform::WindowHandle window, platform::Message* message);
    void StepKeyframeAnimation(bool finish);
    void ScriptStep();
    void NextLine();

    // ---- entry points of the script flow and the commands ----
    void DispatchCommand(int code);
    void JumpToScene(int scene);
    void ReturnFromScript();
    void PrepareMessageLine();
    void PassPage();
    int AutoPageDue();
    void ShowWaitIcon();
    void CmdPageNew();
    void StepLayerMove();
    void StepTimedWait();
    void StepLayerAnimations();
    void StepBranchTimeout(uint32_t frameTime);
    void ReopenSetAsideChoice();
    void SetVariable(int32_t number, int32_t value);
    void SetCaption();
    int ReadGlobalSave();
    void SaveGlobal();
    void RunSettingsDialog();

    // ---- sound commands ----
    void CmdVoicePlay();   // 43: voice, character
    void CmdEffectPlay();  // 46: sound
    void CmdVoiceStop();   // 97
    void CmdEffectStop();  // 98
    // Per-character voice switches, by the voice command's character number.
    int32_t CharacterVoiceSwitches[24] = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
    // ---- end of sound commands ----

    // ---- parts, in construction order ----
    CommandOperands Operands;
    ScriptRecord FetchedLine;
    int32_t CurrentScene = 0;
    ScriptRecord WorkingLine;
    std::deque<CallFrame> CallStack;
    int32_t OpenBlockCount = 0;
    std::map<int32_t, int32_t> NormalVariables;
    std::map<int32_t, int32_t> GlobalVariables;
    std::map<int32_t, int32_t> LocalVariables;
    int32_t NV = 0;
    int32_t GV = 0;
    int32_t LocalCount = 0;
    ByteBuffer SaveImage{ByteBuffer::StepSaveImage};
    int32_t SaveVersion = 0;
    int32_t StartupCounter = 0;
    std::string ModuleDir;
    std::string SaveFolder;
    EngineMode Mode = ModeText;
    EngineMode ModeBeforeSaveLoad = ModeText;
    LZW Archives;
    CDraw Draw;
    CTextWin TextWin;
    Sound Audio;
    MoviePlayer Movie;

    // ---- control fields ----
    int32_t InitStage = 0;
    int32_t EngineRunning = 0;
    int32_t InitDone = 0;
    platform::WindowHandle MainWindowHandle = 0;
    platform::Message* LastMessageRecord = nullptr;
    uint32_t FrameTime = 0;
    int32_t ChoiceOpen = 0;
    int32_t ClickMapActive = 0;
    int32_t EnabledButtonsOnly = 0;
    int32_t TimedWaitActive = 0;
    int32_t LayerMoveActive = 0;
    int32_t BranchWaitActive = 0;
    int32_t MovieWaitActive = 0;
    int32_t KeyframeRunning = 0;
    int32_t KeyframeClickEnds = 0;
    int32_t LayerAnimationsActive = 0;
    int32_t ObjectAnimationsActive = 0;
    int32_t MotionsActive = 0;
    int32_t ChoiceReopenPending = 0;
    int32_t StartScriptNumber = 0;
    int32_t ExitQuestion = 1;
    int32_t SkipToNextChoice = 0;
    int32_t SkipToUnread = 0;
    int32_t KeySkipActive = 0;
    int32_t CtrlSkipHeld = 0;
    int32_t AutoMode = 0;
    int32_t RightClickScene = 0;
    int32_t WheelScene = 0;
    int32_t MessageWindowLayoutAtStart = 0;
    int32_t BranchTimeoutLine = -1;
    int32_t TimedWaitRemaining = 0;
    uint32_t LastWaitTick = 0;
    std::string Caption;
    DirtyRectQueue DirtyRects;
    std::vector<std::map<int32_t, int32_t>> ReadMarks;
};
