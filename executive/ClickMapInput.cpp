// The player's answer to the active clickable map: the hover that follows
// the pointer, a click or digit key on a button, the wheel's next or
// previous value.
#include "executive/MainExecutive.h"

int MainExecutive::HitClickMap(const GGClickableMap& map, int32_t x, int32_t y, bool enabledOnly) const {
    if (map.UsesMask()) return map.HitTest(x, y, enabledOnly);
    return map.RectHitTest(x, y);
}

void MainExecutive::HoverClickMap(int32_t x, int32_t y) {
    if (!ClickMapActive || Draw.TransitionRunning() || !ActiveClickMap) return;
    GGClickableMap& map = *ActiveClickMap;
    const int hit = HitClickMap(map, x, y, EnabledButtonsOnly != 0);
    if (!Draw.SetClickableMapState(map, Archives, ObjectAnimationsActive, hit, 0, EnabledButtonsOnly,
                                   TextWin.AutoModeOn))
        return;
    QueueDirtyRect(map.DrawnRect);
    if (hit < 0 || size_t(hit) >= map.Buttons.size()) return;
    const BottonGG& button = *map.Buttons[size_t(hit)];
    if (button.Sound != -1 && (button.Enabled == 1 || EnabledButtonsOnly == 0))
        Audio.PlayButtonSoundEntry(EffectLoader(), button.Sound);
}

// The value of the answerable button after (direction 1) or before the one
// under the pointer, in button order; with none selected, the first or the
// last. Buttons without a value are passed over; -1 when none is left.
int MainExecutive::ClickMapLink(int direction) {
    if (!ActiveClickMap) return -1;
    const auto& buttons = ActiveClickMap->Buttons;
    const int count = int(buttons.size());
    const int step = direction == 1 ? 1 : -1;
    const int selected = ActiveClickMap->SelectedButton;
    int k = selected >= 0 && selected < count ? selected + step : (step == 1 ? 0 : count - 1);
    for (; k >= 0 && k < count; k += step) {
        const BottonGG& button = *buttons[size_t(k)];
        if (button.Value != -1 && (EnabledButtonsOnly == 0 || button.Enabled == 1)) return button.Value;
    }
    return -1;
}

CallFrame MainExecutive::CallFrameAt(int32_t line) const {
    CallFrame frame;
    frame.Scene = CurrentScene;
    frame.Line = line;
    frame.RevealPos = TextWin.Page.RevealPos;
    frame.OpenBlockCount = OpenBlockCount;
    frame.Locals = LocalVariables;
    frame.LocalCount = LocalCount;
    return frame;
}

void MainExecutive::EndClickMap() {
    Mode = ModeText;
    ClickMapActive = 0;
    ActiveClickMap = nullptr;
    EnabledButtonsOnly = 0;
}

void MainExecutive::PressClickMapButton(GGClickableMap& map, BottonGG& button, bool byClick) {
    if (button.Value != -1) SetVariable(map.AnswerVariable, button.Value);
    if (button.SaveImageFlag == 1) {
        BuildSaveImage();
        ScanSaveSlots();
        MenuCallActive = 1;
    }
    SetAsideChoice();
    if (button.Scene != -1) {
        CallStack.push_back(CallFrameAt(Archives.Scene().LineIndex));
        JumpToScene(button.Scene);
        if (byClick) TextWin.HighlightHeld = 1;
    }
    map.ResetButtons();
    EndClickMap();
}
