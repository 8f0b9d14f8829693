#include "executive/MainExecutive.h"

MainExecutive::MainExecutive() {
    // The program's folder: its file name without the last separator and
    // what follows it.
    ModuleDir = platform::ModuleFileName();
    if (ModuleDir.size() > 1023) ModuleDir.resize(1023);
    size_t cut = ModuleDir.find_last_of('/');
    if (cut != std::string::npos) ModuleDir.resize(cut);
    LastWaitTick = platform::GetTickCount();
}

MainExecutive::~MainExecutive() {
    if (MainWindowHandle) platform::KillTimer(MainWindowHandle, 1);
}

// The engine state block comes with the save code.
