// Routines whose own parts are not built yet. Each answers so that the main
// road goes on; the part that builds a routine moves it out of this file.
#include "executive/MainExecutive.h"

int CommandOperands::ReadCommandCode(ScriptRecord&) { return -1; }
void MainExecutive::DispatchCommand(int) {}
void MainExecutive::JumpToScene(int scene) {
    CurrentScene = scene;
    Archives.LoadScript(scene);
}
void MainExecutive::ReturnFromScript() { CallStack.pop_back(); }
void MainExecutive::PassPage() {}
int MainExecutive::AutoPageDue() { return 0; }
void MainExecutive::ShowWaitIcon() {}
void MainExecutive::CmdPageNew() {}
void MainExecutive::StepLayerMove() { LayerMoveActive = 0; }
void MainExecutive::StepTimedWait() { TimedWaitActive = 0; }
void MainExecutive::StepLayerAnimations() { LayerAnimationsActive = 0; }
void MainExecutive::StepBranchTimeout(uint32_t) {}
void MainExecutive::ReopenSetAsideChoice() {}
void MainExecutive::SetVariable(int32_t, int32_t) {}
int MainExecutive::ReadGlobalSave() { return 1; }
void MainExecutive::SaveGlobal() {}
void MainExecutive::RunSettingsDialog() {}
