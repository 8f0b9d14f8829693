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

namespace {
platform::Rect RectOf(const CPicture& picture) {
    return {picture.Rect.left, picture.Rect.top, picture.Rect.right, picture.Rect.bottom};
}
}  // namespace

void MainExecutive::RedrawAfterPlace(const CPicture& picture, int withText) {
    const platform::Rect area = RectOf(picture);
    Draw.RedrawPictureArea(picture);
    if (withText == 1) RedrawTextOverPictures();
    QueueDirtyRect(area);
}

int32_t MainExecutive::RedrawAfterRemove(const CPicture& picture, int withText) {
    const platform::Rect area = RectOf(picture);
    const int32_t result = Draw.RemovePicture(picture);
    if (withText == 1) RedrawTextOverPictures();
    QueueDirtyRect(area);
    return result;
}
