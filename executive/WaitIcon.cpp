// The page-wait mark: the message window's wait-mark animation, stepped on
// the top layer while a page waits for a click and taken off when the page
// passes.
#include "executive/MainExecutive.h"

void MainExecutive::ShowWaitIcon() {
    TextWin.Page.WaitIconOnRedraw = 0;
    if (TextWin.Page.WaitIconEnabled != 1 || !TextWin.WaitMarkAnimation) return;
    StepAnimationOnLayer(*TextWin.WaitMarkAnimation, Draw.LayerCount - 1);
}

void MainExecutive::HideWaitIcon() {
    if (TextWin.Page.PageWait != 1 || !TextWin.WaitMarkAnimation) return;
    RemoveAnimationPicture(*TextWin.WaitMarkAnimation);
}
