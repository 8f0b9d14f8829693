// Routines whose own parts are not built yet, one per line: each answers so
// that the main road goes on; the part that builds a routine moves it out of
// this file. The command handlers read nothing yet.
#include "executive/MainExecutive.h"

void MainExecutive::CmdPicturePlace() {}
void MainExecutive::CmdPictureErase() {}
void MainExecutive::CmdScreenFill() {}
void MainExecutive::CmdChoiceOpen1() {}
void MainExecutive::CmdSelectValue3() {}
void MainExecutive::CmdChoiceSetupVar() {}
void MainExecutive::CmdAnimationShow() {}
void MainExecutive::CmdChoiceOpen2() {}
void MainExecutive::CmdChoiceSetup() {}
void MainExecutive::CmdPictureListRemove() {}
void MainExecutive::CmdPictureListAdd() {}
void MainExecutive::CmdAnimationRelease() {}
void MainExecutive::CmdClickMapOpen() {}
void MainExecutive::CmdWait() {}
void MainExecutive::CmdClickMapClose() {}
void MainExecutive::CmdClickMapOpenEnabled() {}
void MainExecutive::CmdButtonEnable() {}
void MainExecutive::CmdPictureKeep() {}
void MainExecutive::CmdPopupChoiceOpen() {}
void MainExecutive::CmdSelectValue1() {}
void MainExecutive::CmdChoiceOpenClear() {}
void MainExecutive::CmdBgmFilePlay() {}
void MainExecutive::CmdBgmFileStop() {}
void MainExecutive::CmdInputBranch() {}
void MainExecutive::CmdSkipCheck() {}
void MainExecutive::CmdTitleSet() {}
void MainExecutive::CmdString2Set() {}
void MainExecutive::CmdSaveMenu() {}
void MainExecutive::CmdLoadMenu() {}
void MainExecutive::CmdQuit() {}
void MainExecutive::CmdMoviePlay() {}
void MainExecutive::CmdBgmFileFade() {}
void MainExecutive::Cmdsys_stop() {}
void MainExecutive::CmdAnimationPlay() {}
void MainExecutive::CmdSaveQuick() {}
void MainExecutive::CmdLoadQuick() {}
void MainExecutive::CmdSelectValue1B() {}
void MainExecutive::CmdPopupChoiceOpen2() {}
void MainExecutive::CmdChoiceWindowOpen() {}
void MainExecutive::CmdClickMapHide() {}
void MainExecutive::CmdVoiceLink() {}
void MainExecutive::CmdInputWaitTimeout() {}
void MainExecutive::CmdInputLock() {}
void MainExecutive::CmdInputUnlock() {}
void MainExecutive::CmdObjectAnimationsPause() {}
void MainExecutive::CmdObjectAnimationsResume() {}
void MainExecutive::CmdRightClickLock() {}
void MainExecutive::CmdRightClickUnlock() {}
void MainExecutive::CmdVoicePlay2() {}
void MainExecutive::CmdZoomTransition() {}
void MainExecutive::CmdTileTransition() {}
void MainExecutive::CmdLoopSoundPlay() {}
void MainExecutive::CmdSkipStop() {}
void MainExecutive::CmdChoiceSkipAsk() {}
void MainExecutive::CmdNoMoreChoices() {}
void MainExecutive::CmdUnreadSkipAsk() {}
void MainExecutive::CmdEntryRectRedrawOn() {}
void MainExecutive::CmdEntryRectRedrawOff() {}
void MainExecutive::CmdClickLineSet() {}
void MainExecutive::CmdClickLineClear() {}
void MainExecutive::CmdArraySet() {}
void MainExecutive::CmdArrayGet() {}
void MainExecutive::CmdStateJump() {}
void MainExecutive::CmdPopupChoiceList() {}
void MainExecutive::CmdSelectValue1E() {}
void MainExecutive::CmdChoiceWindowClear() {}
void MainExecutive::CmdAutoModeToggle() {}
void MainExecutive::CmdBgmPlay() {}
void MainExecutive::CmdBgmStop() {}
void MainExecutive::CmdSpecialModeEnter() {}
void MainExecutive::CmdSelectpopChoiceOpen() {}
void MainExecutive::CmdSelectValue2() {}
void MainExecutive::CmdSelectWindowOpen() {}
void MainExecutive::CmdTableGet() {}
void MainExecutive::CmdBgmSwitch() {}
void MainExecutive::CmdNumberPictureA() {}
void MainExecutive::CmdNumberPictureB() {}
void MainExecutive::CmdNumberPictureC() {}
void MainExecutive::CmdWaitSince() {}
void MainExecutive::CmdNumberSlotSet() {}
void MainExecutive::CmdInterpolate() {}
void MainExecutive::CmdRandom() {}
void MainExecutive::CmdArrayCopy() {}
void MainExecutive::CmdFadeWait() {}
void MainExecutive::CmdPngRows() {}
int MainExecutive::AutoPageDue() { return 0; }
void MainExecutive::StepTimedWait() { TimedWaitActive = 0; }
void MainExecutive::ReopenSetAsideChoice() {}
void MainExecutive::RunSettingsDialog() {}
void MainExecutive::ToggleAutoMode() {}
void MainExecutive::CheckNextLineRead() {}
void MainExecutive::BuildSaveImage() {}
void MainExecutive::SetAsideChoice() {}
void MainExecutive::OnChoiceClick(int32_t, int32_t) {}
void MainExecutive::OnChoiceKey(int) {}
void MainExecutive::OnCancelChoice(int32_t, int32_t) {}
void MainExecutive::HoverChoice(platform::WindowHandle, int32_t, int32_t) {}
int MainExecutive::HitFrameMap(int32_t, int32_t) { return -1; }
int MainExecutive::FrameButtonRefused(int) { return 0; }
void MainExecutive::HighlightFrameButton(int) {}
int MainExecutive::FrameButtonScene(int) { return -1; }
int MainExecutive::FrameButtonWantsSaveImage(int) { return 0; }
int MainExecutive::ClickMapLink(int) { return -1; }
int MainExecutive::EndSkipModes() { SkipToNextChoice = 2; SkipToUnread = 2; InputLocked = 0; return 2; }
void MainExecutive::ShowFrameMap(int32_t) {}
void MainExecutive::HideFrameMap(int32_t) {}
void MainExecutive::DrawFrameMap() {}
void MainExecutive::ApplyPendingActions() {}
void MainExecutive::CommitWithoutTransition() {}
void MainExecutive::CutVoiceOnClick() {}
void MainExecutive::CutHeldVoice() {}
void MainExecutive::CloseMovieOnClick() {}
