// The redraws every picture handler uses after it changed a layer entry:
// the area is drawn again from the layers, the message window over it when
// withText is 1, and the area is queued for the screen.
#include "executive/MainExecutive.h"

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

int32_t MainExecutive::RemoveEntryAndRedraw(const LayerEntry& entry, int withText) {
    if (!entry.Picture) return -1;
    // The entry's copy keeps its picture alive while the owner's are released.
    const PicturePtr picture = entry.Picture;
    const platform::Rect area = RectOf(*picture);
    const int32_t result = Draw.RemoveOwnerEntry(entry, Archives, *picture);
    if (withText == 1) {
        if (TextWin.AltFontSizeActive == 1) TextWin.CreateFonts(MainWindowHandle);
        RedrawTextOverPictures();
    }
    QueueDirtyRect(area);
    return result;
}
