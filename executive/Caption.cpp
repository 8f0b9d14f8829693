#include "executive/MainExecutive.h"

// The caption of the system file, cut before its last 0xFE byte.
void MainExecutive::SetCaption() {
    std::string text = Archives.Caption();
    size_t cut = text.rfind('\xFE');
    if (cut != std::string::npos) text.resize(cut);
    Caption = text;
    // The save list titles its boxes with it.
    SaveDialog.List.Caption = text;
}
