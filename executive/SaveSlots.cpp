// Save files and slots: the scan that lists them, the quick save and quick
// load, the save and load menus and what the dialog's choice does.
#include <cstdio>

#include "executive/MainExecutive.h"
#include "saves/AtomicFile.h"
#include "saves/SaveImageLayout.h"
#include "saves/SlotFiles.h"

namespace {

// 64 MiB, or 67,108,864 bytes: the size limit ReadSaveFile passes on when it reads a slot. Nothing
// on the saving side checks against it.
constexpr size_t kMaxSaveFileBytes = size_t(64) << 20;

const char kSaveFailed[] = "セーブ失敗しました\nファイルに書き込めません";
const char kSaved[] = "セーブしました";
const char kLoadFailed[] = "ロード失敗しました\nファイルを開けません";
const char kNoQuickSave[] = "クイックセーブデータが見つかりません";
const char kLoadQuestion[] = "ロードしますか？";

}  // namespace

void MainExecutive::ReadSaveListStyles() {
    RegularSlots.ReadStyle(Archives.SaveListStyle());
    QuickSlots.ReadStyle(Archives.SaveListStyle());
}

void MainExecutive::ScanSaveSlots() { ScanSlotFiles(SaveFolder, SaveVersion, RegularSlots, QuickSlots, NewestSlot); }

// An image that was never built is not written: a save made before any
// button asked for one must not empty a slot.
bool MainExecutive::WriteSaveImage(const std::string& path) {
    // The size is tested while still signed, so the cast to size_t below only sees a positive
    // number. An empty SaveFolder also counts as failure, and the callers answer false with their
    // own message.
    if (SaveImageBuilt == 0 || SaveImage.size() <= 0 || SaveFolder.empty()) return false;
    return WriteFileAtomically(path, SaveImage.data(), size_t(SaveImage.size()));
}

// Reports a failure itself, so callers only have to back out. An unreadable file and one whose
// content is refused get the same message, and the reason in why is not shown. After false, bytes
// may still hold what was read and must not be used.
bool MainExecutive::ReadSaveFile(const std::string& path, std::string& bytes, const std::string& caption) {
    std::string why;
    if (ReadWholeFile(path, bytes, kMaxSaveFileBytes) != 1 ||
        !SaveImageLoadable(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), &why)) {
        platform::MessageBox(MainWindowHandle, kLoadFailed, caption, platform::MB_OK | platform::MB_ICONERROR);
        return false;
    }
    return true;
}

// Replaces the whole image and marks it built, so a save right after a load has something to
// write. The read limit lies far below the int32_t maximum, so a file within it keeps its size in
// the cast.
void MainExecutive::TakeSaveImage(const std::string& bytes) {
    SaveImage.Clear();
    SaveImage.Append(bytes.data(), int32_t(bytes.size()));
    SaveImageBuilt = 1;
}

void MainExecutive::CmdSaveQuick() { QuickSave(); }
void MainExecutive::CmdLoadQuick() { QuickLoad(); }
void MainExecutive::CmdSaveMenu() { OpenSaveMenu(); }
void MainExecutive::CmdLoadMenu() { OpenLoadMenu(); }

// Only failure is reported; a quick save that works stays silent, unlike one made from the save
// menu.
void MainExecutive::QuickSave() {
    ScanSaveSlots();
    const int32_t slot = ChooseQuickSaveSlot(SaveFolder);
    // Quick slots are numbered on from the regular ones: quick slot 2 uses file number
    // kNumberedSlots + 2.
    if (!WriteSaveImage(SlotFilePath(SaveFolder, kNumberedSlots + slot)))
        platform::MessageBox(MainWindowHandle, kSaveFailed, Caption, platform::MB_OK | platform::MB_ICONERROR);
}

void MainExecutive::QuickLoad() {
    ScanSaveSlots();
    char caption[1200];
    std::snprintf(caption, sizeof caption, "%s （クイックロード）", Caption.c_str());
    const int32_t slot = NewestQuickSave(QuickSlots);
    int64_t time;
    // A negative slot ends the test before Paths is indexed with it. Only the success of FileTime
    // matters here; the time itself is not used.
    if (slot < 0 || !FileTime(QuickSlots.Paths[size_t(slot)], time)) {
        platform::MessageBox(MainWindowHandle, kNoQuickSave, caption, platform::MB_OK | platform::MB_ICONINFORMATION);
        return;
    }
    if (platform::MessageBox(MainWindowHandle, kLoadQuestion, caption, platform::MB_YESNO | platform::MB_ICONQUESTION) !=
        platform::IDYES)
        return;
    std::string bytes;
    // The file is read only after Yes, and SaveImage is replaced only once the bytes have passed,
    // so a refusal or a bad file leaves the current image alone.
    if (!ReadSaveFile(QuickSlots.Paths[size_t(slot)], bytes, caption)) return;
    TakeSaveImage(bytes);
    ApplySaveImage();
}

void MainExecutive::OpenSaveMenu() {
    // The script's variable is fetched first: a missing operand throws before the dialog mode or
    // the audio is touched. The variable becomes 1 on success; cancel and failure do not write it
    // here.
    SaveMenuResultVariable = NextVariable();
    SaveLoadDialogMode = 0;
    Audio.ForceHandOver(0);
    OpenSaveLoadDialog();
}

void MainExecutive::OpenLoadMenu() {
    SaveMenuResultVariable = NextVariable();
    SetupTextWindow();
    // 1 loads and 0 saves; FinishSaveLoadDialog branches on this after the dialog has closed.
    SaveLoadDialogMode = 1;
    Audio.ForceHandOver(0);
    OpenSaveLoadDialog();
}

void MainExecutive::OpenSaveLoadDialog() {
    // Kept for EndSaveLoadMode, which puts it back on each way out of FinishSaveLoadDialog.
    ModeBeforeSaveLoad = Mode;
    Mode = ModeSaveLoad;
    // Dropped first, so that a list style without a picture does not show the one from an earlier
    // opening.
    SaveListBackground.reset();
    if (RegularSlots.BackgroundPicture != 0) {
        Archives.LoadPicture(RegularSlots.BackgroundPicture, 0, 0);
        SaveListBackground = Archives.Pictures().Find(RegularSlots.BackgroundPicture);
    }
    ScanSaveSlots();
    // Together with SlotChosen 0 this is the "nothing chosen" state. If the dialog closes without
    // setting both, FinishSaveLoadDialog takes its cancel path.
    ChosenSlot = -1;
    SlotChosen = 0;
    ChosenQuickSlot = 0;
    RunSaveLoadDialog();
    FinishSaveLoadDialog();
    // The release of the click that closed the dialog must not reach the game.
    platform::RemoveMessage(MainWindowHandle, platform::WM_LBUTTONUP);
}

void MainExecutive::FinishSaveLoadDialog() {
    SaveSlotList& list = ChosenQuickSlot ? QuickSlots : RegularSlots;
    // The bounds test guards both uses of ChosenSlot as an index below. Regular and quick slots
    // share the numbering from 0, so ChosenQuickSlot alone decides which list is meant.
    if (ChosenSlot < 0 || SlotChosen != 1 || size_t(ChosenSlot) >= list.Paths.size()) {
        EndSaveLoadMode();
        return;
    }
    const std::string& path = list.Paths[size_t(ChosenSlot)];
    if (SaveLoadDialogMode == 0) {
        if (!WriteSaveImage(path)) {
            platform::MessageBox(MainWindowHandle, kSaveFailed, Caption, platform::MB_OK | platform::MB_ICONERROR);
        } else {
            SetVariable(SaveMenuResultVariable, 1);
            platform::MessageBox(MainWindowHandle, kSaved, Caption, platform::MB_OK | platform::MB_ICONINFORMATION);
        }
        EndSaveLoadMode();
        return;
    }
    // Choosing an empty slot to load counts as a cancel: no message, and the script's variable is
    // left as it was.
    if (list.States[size_t(ChosenSlot)] == SlotEmpty) {
        EndSaveLoadMode();
        return;
    }
    std::string bytes;
    if (!ReadSaveFile(path, bytes, Caption)) {
        EndSaveLoadMode();
        return;
    }
    TakeSaveImage(bytes);
    SetVariable(SaveMenuResultVariable, 1);
    // The mode is put back before the image is applied. The other way round, ModeBeforeSaveLoad
    // would overwrite any mode that the loaded state brings.
    EndSaveLoadMode();
    ApplySaveImage();
}

void MainExecutive::EndSaveLoadMode() {
    Mode = ModeBeforeSaveLoad;
    Audio.VoiceHold = 0;
    TextWin.HighlightHeld = 0;
    // Only an empty page takes the saved text; a page that already has text keeps it.
    if (TextWin.Page.PageText.empty()) TextWin.Page.PageText = TextWin.SavedPage.PageText;
}
