#pragma once
#include <cstdint>
#include <deque>
#include <map>
#include <mutex>
#include <memory>
#include <string>
#include <vector>

#include "archives/LZW.h"
#include "common/ByteBuffer.h"
#include "common/CData.h"
#include "common/DirtyRectQueue.h"
#include "common/ScriptRecord.h"
#include "executive/CommandOperands.h"
#include "executive/EntryRecord.h"
#include "saves/AtomicFile.h"
#include "saves/BackgroundFileWriter.h"
#include "executive/SpecialModeList.h"
#include "saves/EngineBlock.h"
#include "saves/GlobalSave.h"
#include "saves/SaveDialog.h"
#include "saves/SaveSlotList.h"
#include "settings/TabDialog.h"
#include "settings/ValueDialog.h"
#include "compositor/CDraw.h"
#include "platform/Platform.h"
#include "sound/MoviePlayer.h"
#include "sound/Sound.h"
#include "textwindow/CTextWin.h"
#include "textwindow/ClickableMap.h"

enum EngineMode : int32_t {
    ModeText = 0,
    ModeChoice = 1,
    ModeSaveLoad = 2,
    ModeKeyframe = 3,
    ModeSpecialList = 4,
};

// One call of a sub-script.
struct CallFrame {
    int32_t Scene = -1;
    int32_t Line = -1;
    int32_t RevealPos = 0;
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
    // The keyframe step's poll of the media-graph music: rewinds a track
    // that reached its end and plays it on muted.
    void PollMediaMusicEnd();
    // The keyframe animation's cues, applied at its end.
    void ApplyKeyframeCues();
    void ScriptStep();
    void NextLine();

    // ---- script reader ----
    void DispatchCommand(int code);
    void RequireNumber(const char* message = "");
    void RequireVariable(const char* message = "");
    // The next number or variable operand itself (read as the twins above).
    int32_t NextNumber(const char* message = "");
    int32_t NextVariable(const char* message = "");
    void RequireString(const char* message = "");
    int RequireNumberOrVariable(const char* message = "");
    // RequireNumberOrVariable and the value it names (the number, or the
    // variable's value).
    int32_t RequireValue(const char* message = "");
    [[noreturn]] void ThrowMissingOperand(const char* message);
    [[noreturn]] void ThrowBlockError();
    void TextLine();

    // ---- variables and script flow ----
    void SetVariable(int32_t number, int32_t value);
    int32_t GetVariable(int32_t number);
    bool JumpToScene(int32_t scene);
    void RestartAtLine(int32_t line);
    void ReturnFromScript();
    void ReturnRestore();
    void ResetToTitle();
    void OnBranchInput(uint32_t message, uint32_t wheelWord);
    void StepBranchTimeout(uint32_t elapsed);
    // Passes over the lines of a block whose condition is false.
    void SkipFalseBlock(int32_t block);
    void PrepareMessageLine();

    // ---- handlers built with the script flow ----
    void CmdSceneJump();       // 0
    void CmdLineRestart();     // 1
    void CmdSceneCall();       // 2
    void CmdVarSet();          // 3
    void CmdVarArithmetic(int code);  // 4 add, 5 sub, 6 mul, 7 div
    void CmdIfCompare();       // 8
    void CmdBlockElse();       // 9
    void CmdBlockEnd();        // 10
    void CmdSceneLineJump();   // 11
    void CmdReturn();          // 54
    void CmdTitleReturnAsk();  // 65
    void CmdTitleReset();      // 74
    void CmdReturnReset();     // 76
    void CmdLocalDeclare();    // 77
    void CmdCondition();       // 139 IfExpression

    // ---- handlers waiting for their own parts (executive/EntryPoints.cpp);
    // 18/22 share CmdSelectValue3, 41/92 CmdSelectValue1, 90/94 CmdSelectValue1B ----
    void CmdPicturePlace();  // 12
    void CmdTextWindowShow();  // 13
    void CmdScreenRedraw();  // 14
    void CmdPictureErase();  // 15
    void CmdScreenFill();  // 16
    void CmdChoiceOpen1();  // 17
    void CmdSelectValue3();  // 18
    void CmdChoiceSetupVar();  // 19
    void CmdAnimationShow();  // 20
    void CmdChoiceOpen2();  // 21
    void CmdChoiceSetup();  // 23
    void CmdPageNew();  // 24
    void CmdPictureListRemove();  // 25
    void CmdPictureListAdd();  // 26
    void CmdAnimationRelease();  // 27
    void CmdClickMapOpen();  // 28
    void CmdTextWindowHide();  // 29
    void CmdTextFlagReset();  // 30
    void CmdWait();  // 31
    void CmdScreenTransition();  // 32
    void CmdClickMapClose();  // 33
    void CmdSaveGlobal();  // 34
    void CmdScreenTransitionHideText();  // 35
    void CmdClickMapOpenEnabled();  // 36
    void CmdButtonEnable();  // 37
    void CmdPictureKeep();  // 39
    void CmdPopupChoiceOpen();  // 40
    void CmdSelectValue1();  // 41
    void CmdChoiceOpenClear();  // 42
    void CmdVoicePlay();  // 43
    // The page wait plays the voice that VoicePlay kept while text is
    // shown at once; false when it could not be loaded.
    bool PlayDeferredVoice();
    void CmdBgmFilePlay();  // 44
    void CmdBgmFileStop();  // 45
    void CmdEffectPlay();  // 46
    void CmdHiddenLayersOn();  // 47
    void CmdHiddenLayersOff();  // 48
    void CmdHiddenLayersReset();  // 49
    void CmdInputBranch();  // 50
    void CmdWaitIconOff();  // 51
    void CmdWaitIconOn();  // 52
    void CmdBacklogShowNext();  // 53
    void CmdTextRelayout();  // 55
    void CmdTextRedraw();  // 56
    void CmdTextStyleRestore();  // 57
    void CmdSkipCheck();  // 58
    void CmdTitleSet();  // 59
    void CmdString2Set();  // 60
    void CmdPageErase();  // 61
    void CmdSaveMenu();  // 63
    void CmdLoadMenu();  // 64
    void CmdScreenFlash();  // 66
    void CmdScreenShake();  // 67
    void CmdTextRefreshAuto();  // 68
    void CmdTextWindowHideLayers();  // 69
    void CmdTextClearOrRefresh();  // 70
    void CmdQuit();  // 71
    void CmdMoviePlay();  // 72
    void CmdBgmFileFade();  // 73
    void Cmdsys_stop();  // 75
    void CmdAnimationPlay();  // 79
    void CmdTextModeFull();  // 80
    void CmdTextModeWindow();  // 81
    void CmdTextModePush1();  // 82
    void CmdTextModePush0();  // 83
    void CmdTextModePop();  // 84
    void CmdSaveQuick();  // 85
    void CmdLoadQuick();  // 86
    void CmdTextRefreshFlag();  // 87
    void CmdSelectValue1B();  // 90
    void CmdPopupChoiceOpen2();  // 91
    void CmdChoiceWindowOpen();  // 93
    void CmdBacklogShowPrev();  // 95
    void CmdClickMapHide();  // 96
    void CmdVoiceStop();  // 97
    void CmdEffectStop();  // 98
    void CmdVoiceLink();  // 99
    void CmdInputWaitTimeout();  // 100
    void CmdInputLock();  // 101
    void CmdInputUnlock();  // 102
    void CmdObjectAnimationsPause();  // 103
    void CmdObjectAnimationsResume();  // 104
    void CmdGreyLayerSet();  // 105
    void CmdGreyLayerClear();  // 106
    void CmdRightClickLock();  // 107
    void CmdRightClickUnlock();  // 108
    void CmdVoicePlay2();  // 109
    void CmdScreenColourFlash();  // 110
    void CmdScreenZoomPulse();  // 111
    void CmdZoomTransition();  // 112
    void CmdTileTransition();  // 113
    void CmdLoopSoundPlay();  // 114
    void CmdObjectCelGet();  // 115
    void CmdSkipStop();  // 116
    void CmdChoiceSkipAsk();  // 117
    void CmdNoMoreChoices();  // 118
    void CmdUnreadSkipAsk();  // 119
    void CmdEntryRectRedrawOn();  // 120
    void CmdEntryRectRedrawOff();  // 121
    void CmdClickLineSet();  // 122
    void CmdClickLineClear();  // 123
    void CmdArraySet();  // 124
    void CmdArrayGet();  // 125
    void CmdStateJump();  // 126
    void CmdPopupChoiceList();  // 127
    void CmdSelectValue1E();  // 128
    void CmdChoiceWindowClear();  // 129
    void CmdAutoModeToggle();  // 130
    void CmdBgmPlay();  // 131
    void CmdBgmStop();  // 132
    void CmdSpecialModeEnter();  // 133
    void CmdSelectpopChoiceOpen();  // 134
    void CmdSelectValue2();  // 135
    void CmdSelectWindowOpen();  // 136
    void CmdTableGet();  // 137
    void CmdBgmSwitch();  // 138
    void CmdNumberPictureA();  // 140
    void CmdNumberPictureB();  // 141
    void CmdNumberPictureC();  // 142
    void CmdWaitSince();  // 143
    void CmdNumberSlotSet();  // 144
    void CmdInterpolate();  // 145
    void CmdRandom();  // 146
    void CmdArrayCopy();  // 147
    void CmdFadeWait();  // 148
    void CmdPngRows();  // 149
    void CmdObjectCommand();  // 9999

    // ---- message window (executive/TextWindowCommands.cpp) ----
    // The message window's one-time set-up with the settings copy of its fonts.
    void SetupTextWindow();
    void RefreshTextWindow(int withEffect);
    // The settings copy of the font indices into the window, fonts made anew,
    // when it differs (and names a font).
    void ApplySettingsFonts();
    void RedrawTextWindow();
    void HideTextWindow();
    // Ends a page wait on a click or while skipping.
    // ==== transitions and screen effects (executive/TransitionTiming.cpp) ====
    // Total steps and pace of the transition effect from its TransitionId and
    // a speed divisor (below 1 taken as 1); ids without a step routine, and
    // every id while effects are cut, are shown at once as the cut.
    void StartTransitionTiming(int effect, int speed);
    // What a commit draws over the new scene before it captures it: the
    // message window's page.
    CDraw::TextOverlay TextOverlay();
    // The ScreenObject takes the effect, the change is committed and timed
    // with the speed divisor.
    void WholeScreenCommit(int effect, int withObjects, int speed = 1);
    // Transitions and screen effects are cut while skipping with
    // SkipCutsEffects on, or always with EffectsOff on.
    bool EffectsCut() const;
    // The frame step's transition and screen-effect branches.
    void StepTransitionBranch();
    void StepScreenEffectBranch();
    int32_t RedrawTextAfterCut = 1;
    int32_t SkipCutsEffects = 0;
    int32_t EffectsOff = 0;
    // ==== end of transitions and screen effects ====

    void PassPage();
    void QueueDirtyRect(const platform::Rect& rect);
    // RefreshTextWindow(0) first with smoothed glyphs, then the window's
    // Refresh: how every redraw brings the text back over new pictures.
    void RedrawTextOverPictures();
    // When a skip mode runs.
    bool ScriptSkipping() const { return SkipToNextChoice != 0 || SkipToUnread != 0; }

    // ---- input (executive/Input.cpp); 0 nothing more, 1 a button, 2 passed ----
    int OnClick(int32_t x, int32_t y);
    int OpenMenu();
    void OnCancel();
    void OnWheel(int32_t wheelWord);
    void OnWheelChoice(int direction);
    void HoverClickMap(int32_t x, int32_t y);

    // ---- skip keys and the wait mark (SkipKeys.cpp, WaitIcon.cpp) ----
    void StartKeySkip();
    void StopSkip();
    void ShowWaitIcon();
    void HideWaitIcon();
    // Redraws after a picture was placed on or taken off the layers; withText
    // also brings the message window back over the area.
    void RedrawAfterPlace(const CPicture& picture, int withText);
    int32_t RedrawAfterRemove(const CPicture& picture, int withText);
    // Takes off the entries of the entry's picture and owner (-1 when the
    // entry has no picture), then the same redraws; the layer erased last.
    int32_t RemoveEntryAndRedraw(const LayerEntry& entry, int withText);

    // ---- frame animations on layers (LayerAnimations.cpp) ----
    // Advances the animation by the frame time; a new frame's picture
    // replaces the old one on the layer.
    void StepAnimationOnLayer(CAnimation& animation, int32_t layer);
    // Takes the shown picture off and rewinds the animation.
    void RemoveAnimationPicture(CAnimation& animation);
    void StepLayerAnimations();

    // ---- other entry points of the parts not built yet ----
    int AutoPageDue();
    void ToggleAutoMode();
    void CheckNextLineRead();
    void BuildSaveImage();
    // Choices (set aside, clicks, keys, hover), clickable maps and their
    // hit test (-1 no button), the frame map's drawing.
    void SetAsideChoice();
    void OnChoiceClick(int32_t x, int32_t y);
    void OnChoiceKey(int index);
    void OnCancelChoice(int32_t x, int32_t y);
    void HoverChoice(platform::WindowHandle window, int32_t x, int32_t y);
    int HitFrameMap(int32_t x, int32_t y);
    int FrameButtonRefused(int button);
    void HighlightFrameButton(int button);
    int FrameButtonScene(int button);
    int FrameButtonWantsSaveImage(int button);
    // Pointer moves over the message window's frame buttons (text and choice
    // modes); the refresh of the frame map after a press.
    void HoverTextFrame(int32_t x, int32_t y);
    void RefreshFrameMap();
    // The active map's next (1) or previous (0) link; -1 none.
    int ClickMapLink(int direction);
    int EndSkipModes();
    void ShowFrameMap(int32_t effect);
    void HideFrameMap(int32_t effect);
    void DrawFrameMap();
    void ApplyPendingActions();
    void CommitWithoutTransition();
    // Sound and movie: a click cuts a voice when the voice-skip setting is on;
    // a right click cuts a held voice; a click closes a movie that allows it.
    void CutVoiceOnClick();
    void CutHeldVoice();
    void CloseMovieOnClick();
    void StepLayerMove();
    void StepTimedWait();
    // ---- the global save's writer thread (executive/GlobalSaveCommands.cpp) ----
    // WriteGlobalSave hands the encoded file over; the read at start-up and
    // the close wait for the write to end (the result of the last write).
    // A failed write's path and reason, noted on the writer's thread (declared
    // before the writer, which may still use them while it ends).
    std::mutex GlobalSaveFailureLock;
    std::string GlobalSaveFailure;
    bool WriteGlobalSaveFile(const std::string& path, const uint8_t* bytes, size_t size);
    // Tells the player of a failed write, once a run.
    void ReportGlobalSaveFailure();
    BackgroundFileWriter GlobalSaveWriter{
        [this](const std::string& path, const uint8_t* bytes, size_t size) { return WriteGlobalSaveFile(path, bytes, size); }};
    bool WaitForGlobalSave() { return GlobalSaveWriter.Wait(); }
    // ---- the idle wait (executive/IdleWait.cpp) ----
    // True while only input can move the engine on; the ms until the next
    // paced step (animations, swings) is due; the wait for input or that.
    bool IdleWaitAllowed();
    int64_t MsUntilPaced();
    void WaitWhileIdle();
    void ReopenSetAsideChoice();
    // The set-aside choice back in the live windows and on the screen.
    void ReopenChoice();
    void SetCaption();
    int ReadGlobalSave();
    void SaveGlobal();
    void RunSettingsDialog();

    // ==== display-object command (executive/ObjectCommand.cpp, LayerMove.cpp) ====
    // Places the object's current picture with the pending action and shows
    // it by a whole-screen commit with the object's transition.
    void CommitObjectChange(int32_t object, int32_t x, int32_t y, int32_t pendingAction, int32_t speed);
    // Kinds 2 (a click cannot shorten it) and 3 (a click finishes it).
    void StartLayerMove(int32_t object, int32_t kind);
    // Ends a kind-3 move at its target; nothing for any other move.
    void FinishLayerMove();
    void SetObjectOscillation(int32_t object);
    // The message window's transparency that objects give their pictures.
    int32_t ObjectAlphaSetting() const;
    bool SkipModeRunning() const { return SkipToNextChoice != 0 || SkipToUnread != 0; }
    int32_t MovingObject = -1;
    LayerEntry MovingEntry;
    // ==== end of display-object command ====

    // ==== choices (executive/ChoiceCommands.cpp, ChoiceInput.cpp) ====
    // The rows of the open choice: the slot list's for kind 4, else the
    // in-window or pop-up rows.
    void DrawChoice();
    // Builds the pop-up's framed box or the slot strip on the top layer and
    // draws the rows; with no rows the choice closes at once.
    void OpenPopupWindow();
    void OpenSelectpopWindow();
    // The strip of the slot list with the slot marked (-1 none) at the fixed
    // layout; the slot rectangles, moved onto the screen, go into rects.
    void BuildSelectpopStrip(int32_t marked, RectList* rects);
    // The answer of a row by click (byKey false) or digit key.
    void AnswerChoice(CSelectWin& window, int32_t row, bool byKey);
    // Stores or jumps to the value, takes the box off and resets the window.
    void EndChoice(CSelectWin& window, int32_t value, bool byKey);
    // Puts the box picture on the top layer as the ChoiceBoxEntry.
    void PlaceChoiceBox(const PicturePtr& box);
    void RemoveChoiceBox();
    CSelectWin SetAsideSelectWin;
    PopupWindow SetAsidePopup;
    SelectpopWindow SetAsideSelectpop;
    std::vector<PicturePtr> SetAsideFramePieces;
    int32_t ChoiceSetAside = 0;
    int32_t SetAsideKind = 0;
    LayerEntry ChoiceBoxEntry;
    // ==== end of choices ====
    // ==== saved games (executive/SaveImage.cpp, EngineState.cpp, SaveSlots.cpp) ====
    // The save image of the game as it stands into SaveImage, and back.
    void ApplySaveImage();
    // Whether the image can be applied without harm: its framing whole, its
    // version this game's, its engine block sound and its scene and line
    // this game's. Checked before anything is torn down.
    bool SaveImageLoadable(const uint8_t* bytes, size_t size, std::string* why = nullptr);
    std::string SaveImageText();
    // Around the drawing-state block: the wait mark and the frame map's own
    // objects off the layers (true when the wait mark was shown), and back.
    bool PrepareDrawingSave();
    void PrepareSaveSnapshot(bool waitMarkShown);
    void StopEverythingForLoad();
    void RestartRestoredLayers();
    EngineBlockData CollectEngineBlock();
    EngineBlockShape EngineShape();
    void ApplyEngineBlock(const EngineBlockData& data);
    // Slots, the quick save and load, the save and load menus.
    void ReadSaveListStyles();
    void ScanSaveSlots();
    void QuickSave();
    void QuickLoad();
    void OpenSaveMenu();
    void OpenLoadMenu();
    void OpenSaveLoadDialog();
    void RunSaveLoadDialog();
    void FinishSaveLoadDialog();
    void EndSaveLoadMode();
    // Writes SaveImage atomically; false when none was built or the write failed.
    bool WriteSaveImage(const std::string& path);
    // Reads a slot file that can be applied; else the load-failure message.
    bool ReadSaveFile(const std::string& path, std::string& bytes, const std::string& caption);
    void TakeSaveImage(const std::string& bytes);
    // The parts of the clickable maps and frame maps that saves reach.
    int32_t ActiveClickMapIndex();
    int32_t ClickMapButtonCount(int32_t map);  // -1 for a number that names no map
    std::vector<int32_t> ActiveClickMapEnabledMarks();
    void RestoreActiveClickMap(int32_t map, int32_t variable, const std::vector<int32_t>& marks);
    void ClearScratchEntryRecord();
    void ReshowClickMapAfterLoad();
    // The frame map's objects and their pictures are the message window's
    // own, drawn again when a save is applied: they stay out of the saved
    // drawing state and their uses out of the saved picture counts.
    void TakeFrameMapOffLayers();
    void PutFrameMapBack();
    std::vector<int32_t> FrameMapObjectsShown();
    std::map<int32_t, int32_t> FrameMapPictureUses();  // picture -> uses
    LayerMap LayersBeforeSave;           // the layers as TakeFrameMapOffLayers found them
    std::vector<int32_t> FrameObjectsSetAside;
    SaveSlotList RegularSlots;
    SaveSlotList QuickSlots;
    int32_t NewestSlot = -1;          // sequence number 0..149 of the newest save
    int32_t SaveLoadDialogMode = 0;   // 0 save, 1 load
    int32_t SaveMenuResultVariable = -1;
    int32_t ChosenSlot = -1;          // the dialog's choice: a slot of its list
    int32_t SlotChosen = 0;
    int32_t ChosenQuickSlot = 0;      // 1 when the choice is on the quick page
    int32_t SavedLineIndex = 0;
    int32_t SaveImageBuilt = 0;       // SaveImage holds an image (built or loaded)
    PicturePtr SaveListBackground;
    // ==== end of saved games ====
    // ==== the save/load dialog (executive/SaveDialog.cpp) ====
    // Template 154 over the two slot lists; RunSaveLoadDialog leaves its
    // choice in ChosenSlot, SlotChosen and ChosenQuickSlot.
    CSDialog SaveDialog;
    // ==== end of the save/load dialog ====
    // ==== save folder and global save (executive/GlobalSaveCommands.cpp) ====
    // SaveFolder := the save folder of ModuleDir, created level by level when
    // it lies below the application-data folder.
    void ChooseSaveFolder();
    void WriteGlobalSave();
    // The stored text speed and sound switches, once the head was read.
    void ApplyGlobalSettings();
    void SetTextSpeedChoice(int32_t code);
    // The global save's fields as the engine holds them now, and back.
    GlobalSaveData CollectGlobalSave();
    void ApplyGlobalSaveHead(const GlobalSaveData& data);
    void ApplyGlobalSaveBody(const GlobalSaveData& data);
    void ApplyGlobalSaveTail(const GlobalSaveTail& tail);
    GlobalSaveLayout GlobalSaveShape();
    KeptGlobalSettings KeptSettings;
    int32_t GlobalSaveFailureReported = 0;  // a failed write is told once a run
    // The application's FullScreen and SoftwareScaling; null: KeptSettings'.
    int32_t* FullScreenSetting = nullptr;
    int32_t* SoftwareScalingSetting = nullptr;
    // ==== end of save folder and global save ====

    // ==== settings sheet (executive/SettingsDialog.cpp) ====
    // The dialog objects held for the whole run; the sheet's CCharDlg holds
    // the per-character voice switches that VoicePlay reads.
    CValueDialog ValueDialog;
    CVolumeSet VolumeSet;
    TabDialog SettingsSheet;
    helpkey HelpKey;
    // The application's display fields that the screen page edits; null: the
    // kept ones below (an engine without an application).
    int32_t* ReenterFullScreenSetting = nullptr;
    int32_t* RefreshRateChoiceSetting = nullptr;
    const std::vector<int32_t>* RefreshRateList = nullptr;
    int32_t KeptReenterFullScreen = 0;
    int32_t KeptRefreshRateChoice = 0;
    // ==== end of settings sheet ====

    // ==== music files and movies (executive/MediaCommands.cpp) ====
    // Where a movie shows: the game area, or the stretched game image in
    // software full screen.
    platform::Rect MovieRectangle() const;
    // ==== end of music files and movies ====

    // ---- sound commands ----
    // The sound switches (1 on, 0 off, other values ignored) and the loader
    // of sound-effect entries that the loop and button sounds use.
    void SetVoiceEnabled(int32_t on);
    void SetEffectEnabled(int32_t on);
    void SetLoopSoundEnabled(int32_t on);
    Sound::EffectLoader EffectLoader();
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
    // Input branch: the left-click line (also the input line of a branch
    // with a time-out), the right-click line (also the time-out line), the
    // wheel lines, the elapsed time and the time-out (-1: none).
    int32_t BranchClickLine = -1;
    int32_t BranchRightClickLine = -1;
    int32_t BranchWheelTowardsLine = -1;
    int32_t BranchWheelAwayLine = -1;
    int32_t BranchElapsed = -1;
    int32_t BranchTimeout = -1;
    int32_t PreviousScene = -1;
    int32_t MenuCallActive = 0;
    int32_t InputLocked = 0;
    int32_t RightClickLocked = 0;
    int32_t SkipUnreadAllowed = 0;
    int32_t CurrentLineRead = 0;
    int32_t NextLineRead = 0;
    int32_t MessageLine = 0;
    int32_t NumberSlots[10] = {};
    int32_t WaitCountdown = 0;  // ms left of the timed wait
    uint32_t LastWaitTick = 0;
    std::string Caption;
    DirtyRectQueue DirtyRects;
    // ---- input and text-window state ----
    int32_t ClickLineRequest = -1;
    int32_t NextLineReadAtMenu = 0;
    int32_t LayerMoveClickEnds = 0;  // the running move ends on a click (its kind 3)
    int32_t SettingsFontIndex[3] = {-1, -1, -1};
    int32_t ObjectAnimationsKept = 0;
    int32_t NoteReadState = 0;  // read state noted when a button opened its scene
    // ==== picture and wait commands (PictureCommands.cpp, WaitCommands.cpp) ====
    // Entries taken off the screen by PictureListRemove, put back by PictureListAdd.
    std::vector<LayerEntry> HeldEntries;
    std::string Title;         // built up by TitleSet, kept in save images
    std::string SecondString;  // String2Set's operand as stored
    // The set-up shared by both input branches: the wait mark goes and a
    // page wait is held for the return from a menu-style scene.
    void BeginBranchWait();
    // ==== end of picture and wait commands ====
    // Per scene id: line key (the LineIndex after the line) -> 1 read, 0 not.
    std::map<int32_t, std::map<int32_t, int8_t>> ReadMarks;

    // ==== skip and automatic modes (executive/SkipModes.cpp, SkipCommands.cpp) ====
    // The caption with "（Auto Mode）" behind it while automatic mode is on;
    // switching it on stops key skipping.
    void UpdateCaption();
    // A menu-style call's suspension of automatic mode undone.
    void RestoreSuspendedAutoMode();
    int32_t NoFurtherChoice = 0;  // the script said that no choice follows
    // ==== end of skip and automatic modes ====

    // ==== clickable maps (executive/ClickMapCommands.cpp, ClickMapInput.cpp) ====
    // One entry record per 'd' table and one map per 'e' definition, at
    // initialisation.
    void BuildEntryRecordsAndClickMaps();
    // The map of ClickMapList (null outside it).
    GGClickableMap* ClickMap(int32_t index);
    // Opens the map for input with its answer variable and shows it.
    void OpenClickMap(int32_t index, int32_t variable, int32_t effect);
    // The map's hit at (x, y): its mask, or its rectangles; -1 none.
    int HitClickMap(const GGClickableMap& map, int32_t x, int32_t y, bool enabledOnly) const;
    // The press of a map button by click (byClick) or digit key.
    void PressClickMapButton(GGClickableMap& map, BottonGG& button, bool byClick);
    // A call frame of the current scene resuming at line.
    CallFrame CallFrameAt(int32_t line) const;
    // The active map is answered or cancelled: no map takes input any more.
    void EndClickMap();
    // After a save was applied: the active map is shown again.
    void ReshowClickableMap();
    // After a save was applied: the frames of the shown animation go.
    void RemoveAnimationEntries(CAnimation& animation);
    std::vector<std::unique_ptr<GGClickableMap>> ClickMapList;
    GGClickableMap* ActiveClickMap = nullptr;
    std::vector<EntryRecord> EntryRecords;
    EntryRecord ScratchEntryRecord;
    int32_t ClickMapReopenPending = 0;
    int32_t ClickMapReopenIndex = -1;
    // ==== end of clickable maps ====

    // ---- streamed music (MusicCommands.cpp) ----
    // Timer 1: one step of the music fades.
    void UpdateFades();
    // FadeWait: waits for a throw-away thread's end, servicing the fades.
    void WaitServicingFades();
    // The music switch: 1 on, 0 off, other values ignored.
    void SetBgmEnabled(int32_t on);
    Sound::TrackLoader StreamLoader();

    // ==== tables, arrays and number pictures (TableCommands.cpp, NumberPictures.cpp) ====
    // The 't' contents into ScriptArrays (elements already there are kept).
    void LoadScriptArrays();
    // Every array goes; empty arrays under keys 1 .. "AV:", then the 't' contents.
    void ResetScriptArrays();
    // Commands 140 (number from a digit strip), 141 and 142 (gauges).
    void ShowNumberPicture(int32_t x, int32_t y, int32_t variable, int32_t strip);
    void ShowGauge(int32_t x, int32_t y, int32_t variable, int32_t picture, bool growsLeft);
    ScriptArrayMap ScriptArrays;
    // The row buffers of PngRows: the rows and a pointer to each, bottom-up.
    std::vector<uint8_t> PngRowBuffer;
    std::vector<uint8_t*> PngRowPointers;
    // ==== end of tables, arrays and number pictures ====

    // ==== special list screen and returns (SpecialModeList.cpp, ScriptFlow.cpp) ====
    // The frame step's write-back of the condition variables the screen
    // read at its opening.
    void WriteBackSpecialConditions();
    // While the backlog is browsed, a click on the message window replays
    // the browsed page's voice (also command 99's body).
    void ReplayBrowsedVoice();
    SpecialModeList Special;
    // ==== end of special list screen ====
};
