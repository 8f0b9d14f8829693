// Key skipping while Ctrl or Shift is held: text is shown at once and page
// waits pass at once.
#include "executive/MainExecutive.h"

void MainExecutive::StartKeySkip() {
    if (CurrentLineRead != 1 && SkipUnreadAllowed == 0) return;
    KeySkipActive = 1;
    TextWin.SkipReveal = 1;
    HideWaitIcon();
}

// The wait mark is the animation cache's wait-mark animation again.
void MainExecutive::StopSkip() {
    KeySkipActive = 0;
    TextWin.SkipReveal = 0;
    TextWin.LoadWaitMark(Archives, Archives.Definitions());
}
