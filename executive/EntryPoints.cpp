// Routines whose own parts are not built yet, one per line: each answers so
// that the main road goes on; the part that builds a routine moves it out of
// this file. The command handlers read nothing yet.
#include "executive/MainExecutive.h"

void MainExecutive::CmdSaveMenu() {}
void MainExecutive::CmdLoadMenu() {}
void MainExecutive::CmdSaveQuick() {}
void MainExecutive::CmdLoadQuick() {}
void MainExecutive::CmdEntryRectRedrawOn() {}
void MainExecutive::CmdEntryRectRedrawOff() {}
void MainExecutive::CmdSpecialModeEnter() {}
void MainExecutive::RunSettingsDialog() {}
void MainExecutive::BuildSaveImage() {}
void MainExecutive::ScanSaveSlots() {}
int MainExecutive::HitFrameMap(int32_t, int32_t) { return -1; }
int MainExecutive::FrameButtonRefused(int) { return 0; }
void MainExecutive::HighlightFrameButton(int) {}
int MainExecutive::FrameButtonScene(int) { return -1; }
int MainExecutive::FrameButtonWantsSaveImage(int) { return 0; }
void MainExecutive::ShowFrameMap(int32_t) {}
void MainExecutive::HideFrameMap(int32_t) {}
void MainExecutive::DrawFrameMap() {}
void MainExecutive::ApplyPendingActions() { Draw.ApplyPendingActions(Archives, 0); }
void MainExecutive::CommitWithoutTransition() {}
