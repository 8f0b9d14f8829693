// The clickable-map commands (28, 33, 36, 37, 96), the maps and entry
// records built at initialisation, and the map shown again after a load.
#include "executive/MainExecutive.h"

namespace {

// An effect of this value starts no transition timing, neither when a map opens or hides nor when
// it is shown again.
constexpr int32_t kPendingEffect = 9999;

}  // namespace

void MainExecutive::BuildEntryRecordsAndClickMaps() {
    EntryRecords.clear();
    for (int32_t n = 0; n < Archives.CategoryCount('d'); ++n) {
        // One scratch record serves all the tables, so it is cleared before each load and the list
        // receives a copy.
        ScratchEntryRecord.Clear();
        Archives.LoadLayoutTable(n, -1, ScratchEntryRecord);
        ScratchEntryRecord.TakeRects();
        EntryRecords.push_back(ScratchEntryRecord);
    }
    ScratchEntryRecord.Clear();
    ClickMapList.clear();
    // This pointer refers to an object owned by ClickMapList, so it must not outlive the clearing
    // of the list.
    ActiveClickMap = nullptr;
    ByteBuffer definition(ByteBuffer::StepGlobal);
    for (int32_t n = 0; n < Archives.CategoryCount('e'); ++n) {
        auto map = std::make_unique<GGClickableMap>();
        // A map that fails to load is still added, undefined, so that list position n remains map
        // number n for the commands.
        if (Archives.LoadClickableMap(n, definition)) map->LoadDefinition(definition);
        ClickMapList.push_back(std::move(map));
    }
}

GGClickableMap* MainExecutive::ClickMap(int32_t index) {
    // Returns null for an index outside the list; callers check for it before using the map.
    return index >= 0 && size_t(index) < ClickMapList.size() ? ClickMapList[size_t(index)].get() : nullptr;
}

void MainExecutive::OpenClickMap(int32_t index, int32_t variable, int32_t effect) {
    GGClickableMap* map = ClickMap(index);
    if (!map) return;
    ActiveClickMap = map;
    map->AnswerVariable = variable;
    map->PendingEffect = effect;
    // A map opened again follows the pointer from scratch.
    map->SelectedButton = -1;
    map->Pressed = 0;
    // HitClickMap tests a map of this sort through its mask rather than its rectangles, so the
    // picture is loaded before the map takes input.
    if (map->UsesMask()) Archives.LoadHolderPicture(*map);
    ClickMapActive = 1;
    if (TextWin.Shown == 1) map->AlphaByte = uint8_t(ObjectAlphaSetting());
    Draw.ShowClickableMap(*map, Archives, ObjectAnimationsActive, TextWin, TextOverlay(), effect, EnabledButtonsOnly);
    if (effect != kPendingEffect) StartTransitionTiming(effect, 1);
    Mode = ModeChoice;
}

void MainExecutive::CmdClickMapOpen() {
    const int32_t index = NextNumber();
    const int32_t variable = NextVariable();
    const int32_t effect = NextNumber();
    OpenClickMap(index, variable, effect);
}

void MainExecutive::CmdClickMapOpenEnabled() {
    const int32_t index = NextNumber();
    const int32_t variable = NextNumber();
    const int32_t effect = NextNumber();
    // Checked before the flag is set, so an unknown map number leaves EnabledButtonsOnly as it
    // was. EndClickMap sets the flag back to 0.
    if (!ClickMap(index)) return;
    EnabledButtonsOnly = 1;
    OpenClickMap(index, variable, effect);
}

void MainExecutive::CmdButtonEnable() {
    GGClickableMap* map = ClickMap(NextNumber());
    const int32_t button = NextNumber();
    // The script counts buttons from 1, so button 3 is Buttons[2]; 0 and numbers past the last are
    // ignored.
    if (map && button >= 1 && size_t(button) <= map->Buttons.size()) map->Buttons[size_t(button - 1)]->Enabled = 1;
}

void MainExecutive::CmdClickMapHide() {
    GGClickableMap* map = ClickMap(NextNumber());
    const int32_t effect = NextNumber();
    if (!map) return;
    ActiveClickMap = map;
    map->PendingEffect = effect;
    Draw.HideClickableMap(*map, Archives, TextOverlay(), effect);
    if (effect != kPendingEffect) StartTransitionTiming(effect, 1);
    map->ResetButtons();
}

void MainExecutive::CmdClickMapClose() {
    // Only the entries placed without an owner are the table's; a picture
    // that another entry still shows stays in the cache.
    std::vector<int32_t> removed;
    // Entries are removed in a first pass and pictures released in a second, so IsPictureUnused is
    // asked only after all of the table's own entries are gone. Asked earlier, it could still find
    // one of them using the picture.
    for (int32_t id : ScratchEntryRecord.AllPictures) {
        const LayerEntry entry = Draw.FindEntry(id, kNoOwner);
        if (!entry.Picture) continue;
        entry.ApplyPosition();
        RemoveEntryAndRedraw(entry, 0);
        removed.push_back(id);
    }
    for (int32_t id : removed)
        if (Draw.IsPictureUnused(id)) Archives.ReleasePicture(id);
    ScratchEntryRecord.Clear();
    ClickMapActive = 0;
    Draw.RedrawScreen();
    QueueDirtyRect({0, 0, Draw.ScreenWidth, Draw.ScreenHeight});
}

void MainExecutive::ReshowClickableMap() {
    GGClickableMap* map = ActiveClickMap;
    if (!map || !ClickMapActive) return;
    if (TextWin.Shown == 1) map->AlphaByte = uint8_t(ObjectAlphaSetting());
    // Uses the effect kept by the last open or hide command, as no operand is at hand here.
    Draw.ShowClickableMap(*map, Archives, ObjectAnimationsActive, TextWin, TextOverlay(), map->PendingEffect,
                          EnabledButtonsOnly);
    if (map->PendingEffect != kPendingEffect) StartTransitionTiming(map->PendingEffect, 1);
    Mode = ModeChoice;
}

void MainExecutive::RemoveAnimationEntries(CAnimation& animation) {
    // An animation not marked as shown is passed over. For the others each frame's entry is
    // removed, but only the one without an owner.
    if (!animation.Shown) return;
    for (const AnimationFrame& frame : animation.Frames) Draw.RemoveEntry(frame.Picture, kNoOwner);
}
