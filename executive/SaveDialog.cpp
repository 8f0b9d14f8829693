// The save/load dialog over the slot lists of the last scan.
#include "executive/MainExecutive.h"
#include "resources/Resources.h"

void MainExecutive::RunSaveLoadDialog() {
    CSListCtrl& list = SaveDialog.List;
    SaveDialog.DialogMode = SaveLoadDialogMode;
    list.Regular = &RegularSlots;
    list.Quick = &QuickSlots;
    list.InitialSlot = NewestSlot;
    list.Background = SaveListBackground.get();
    list.ThumbnailWidth = Draw.ScreenWidth / 5;
    list.ThumbnailHeight = Draw.ScreenHeight / 5;
    list.SlotChosen = 0;  // also when no dialog can be shown
    platform::RunDialog(MainWindowHandle, resources::DialogTemplateById(kSaveDialogTemplate), SaveDialog);
    ChosenSlot = list.SlotChosen == 1 ? list.ChosenSlot : -1;
    SlotChosen = list.SlotChosen;
    ChosenQuickSlot = list.Current == &QuickSlots ? 1 : 0;
}
