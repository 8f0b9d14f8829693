// The page-wait mark: shown on the top layer while a page waits for a click,
// taken off when the page passes.
#include "executive/MainExecutive.h"

void MainExecutive::ShowWaitIcon() {
    TextWin.Page.WaitIconOnRedraw = 0;
    if (TextWin.Page.WaitIconEnabled != 1) return;
    StepWaitMark(Draw.LayerCount - 1);
    TextWin.WaitMarkShown = 1;
}

void MainExecutive::HideWaitIcon() {
    if (TextWin.Page.PageWait != 1) return;
    RemoveWaitMark();
    TextWin.WaitMarkShown = 0;
}
