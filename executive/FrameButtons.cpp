// The message window's frame map (the two built-in clickable maps of frame
// kind 2): its buttons under clicks and the pointer, and its showing, hiding
// and drawing by the text-window commands.
#include "executive/MainExecutive.h"

namespace {

constexpr int32_t kPendingEffect = 9999;

BottonGG* FrameButton(MainExecutive& m, int button) {
    GGClickableMap* map = m.TextWin.ActiveFrameMap;
    if (!map || button < 0 || size_t(button) >= map->Buttons.size()) return nullptr;
    return map->Buttons[size_t(button)].get();
}

}  // namespace

int MainExecutive::HitFrameMap(int32_t x, int32_t y) {
    const GGClickableMap* map = TextWin.ActiveFrameMap;
    if (!map || TextWin.FrameKind != 2) return -1;
    if (!map->UsesMask()) return map->RectHitTest(x, y);
    return x > 0 && y > 0 ? map->HitTest(x, y, false) : -1;
}

int MainExecutive::FrameButtonRefused(int button) {
    const BottonGG* b = FrameButton(*this, button);
    if (!b) return 1;
    const int32_t autoMode = TextWin.AutoModeOn;
    return (b->ChoiceBlocked == 1 && ChoiceOpen) || (b->AutoModeRule == 1 && autoMode == 1) ||
           (b->AutoModeRule == 2 && autoMode != 1);
}

void MainExecutive::HighlightFrameButton(int button) {
    if (!FrameButton(*this, button)) return;
    Draw.HighlightButton(TextWin, Archives, button);
    QueueDirtyRect(TextWin.ActiveFrameMap->DrawnRect);
}

int MainExecutive::FrameButtonScene(int button) {
    const BottonGG* b = FrameButton(*this, button);
    return b ? b->Scene : -1;
}

int MainExecutive::FrameButtonWantsSaveImage(int button) {
    const BottonGG* b = FrameButton(*this, button);
    return b && b->SaveImageFlag == 1 ? 1 : 0;
}

void MainExecutive::HoverTextFrame(int32_t x, int32_t y) {
    GGClickableMap* map = TextWin.ActiveFrameMap;
    if (InputLocked || !TextWin.Shown || Draw.TransitionRunning() || TextWin.Page.PageWait == 0 ||
        TextWin.HighlightHeld || !map || TextWin.FrameKind != 2)
        return;
    const int hit = map->UsesMask() ? (x < 0 || y < 0 ? -1 : map->HitTest(x, y, false)) : map->RectHitTest(x, y);
    if (hit >= 0 && FrameButtonRefused(hit)) return;
    if (!Draw.SetClickableMapState(*map, Archives, ObjectAnimationsActive, hit, 0, 0, TextWin.AutoModeOn)) return;
    QueueDirtyRect(map->DrawnRect);
    const BottonGG* b = FrameButton(*this, hit);
    if (b && b->Sound != -1) Audio.PlayButtonSoundEntry(EffectLoader(), b->Sound);
}

// After a press every button picture is off the screen and the states are
// frozen: the press is over once the button's scene returned or the page
// waits again, and the whole map is drawn in its states.
void MainExecutive::RefreshFrameMap() {
    GGClickableMap* map = TextWin.ActiveFrameMap;
    if (!map || TextWin.FrameKind != 2 || TextWin.ClickMapState != 2) return;
    TextWin.ClickMapState = 0;
    map->Pressed = 0;
    Draw.SetClickableMapState(*map, Archives, ObjectAnimationsActive, -1, 2, 0, TextWin.AutoModeOn);
    Draw.DrawClickableMap(*map, Archives, TextWin, 0, ObjectAnimationsActive);
    QueueDirtyRect(map->DrawnRect);
}

void MainExecutive::ShowFrameMap(int32_t effect) {
    GGClickableMap* map = TextWin.ActiveFrameMap;
    if (!map) return;
    Draw.ShowClickableMap(*map, Archives, ObjectAnimationsActive, TextWin, TextOverlay(), effect, 0);
    if (effect != kPendingEffect) StartTransitionTiming(effect, 1);
}

void MainExecutive::HideFrameMap(int32_t effect) {
    GGClickableMap* map = TextWin.ActiveFrameMap;
    if (!map) return;
    // The frame map's own pending effect outlives its hiding.
    const int32_t pending = map->PendingEffect;
    Draw.HideClickableMap(*map, Archives, TextOverlay(), effect);
    if (effect != kPendingEffect) StartTransitionTiming(effect, 1);
    map->PendingEffect = pending;
}

void MainExecutive::DrawFrameMap() {
    GGClickableMap* map = TextWin.ActiveFrameMap;
    if (!map) return;
    Draw.SetClickableMapState(*map, Archives, ObjectAnimationsActive, -1, 0, 0, TextWin.AutoModeOn);
    Draw.DrawClickableMap(*map, Archives, TextWin, 0, ObjectAnimationsActive);
    QueueDirtyRect(map->DrawnRect);
}

// Command 68's commit: the change is shown at once.
void MainExecutive::CommitWithoutTransition() {
    if (!Draw.CommitChanges(Archives, TextOverlay(), 0)) return;
    Draw.CopyIncoming();
    QueueDirtyRect({0, 0, Draw.ScreenWidth, Draw.ScreenHeight});
}

void MainExecutive::CmdEntryRectRedrawOn() { Draw.EntryRectRedraw = 1; }   // 120
void MainExecutive::CmdEntryRectRedrawOff() { Draw.EntryRectRedraw = 0; }  // 121
