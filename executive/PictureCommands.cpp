// The picture, layer and layer-animation commands: pictures and frame
// animations put on the layers outside the display objects, taken off and
// put back, the screen filled, and the background set.
#include <climits>

#include "executive/MainExecutive.h"

namespace {

bool LayerInRange(const CDraw& draw, int32_t layer) { return layer >= 0 && layer < draw.LayerCount; }

// The fill colours of ScreenFill (0x00BBGGRR); other codes fill with the
// background colour.
uint32_t FillColour(int32_t code, uint32_t background) {
    switch (code) {
        case 0: return 0xFFFFFF;
        case 1: return 0x000000;
        case 2: return 0x0000FF;
        case 3: return 0x00FF00;
        case 4: return 0xFF0000;
        default: return background;
    }
}

}  // namespace

// 12: recorded on the layer but not drawn. Every walk of the layers stops at
// LayerCount, so a layer outside them would hold the picture for good
// without ever showing or freeing it: such a line places nothing.
void MainExecutive::CmdPicturePlace() {
    const int32_t picture = NextNumber();
    const int32_t x = NextNumber();
    const int32_t y = NextNumber();
    const int32_t layer = NextNumber();
    if (!LayerInRange(Draw, layer)) return;
    Draw.PlaceEntry(Archives, picture, x, y, layer, kNoOwner, 0, PendingSettled, -1);
}

// 15
void MainExecutive::CmdPictureErase() {
    const int32_t picture = NextNumber();
    if (Draw.IsPictureUnused(picture) != 0) return;
    Draw.FillBackground();
    Draw.RemoveEntry(picture, kNoOwner);
    CmdScreenRedraw();
    RedrawTextOverPictures();
    QueueDirtyRect({0, 0, Draw.ScreenWidth, Draw.ScreenHeight});
}

// 16: the entries go before the operand is read, so a line without its
// operand still leaves the screen without entries.
void MainExecutive::CmdScreenFill() {
    Draw.RemoveAllEntries(Archives);
    const int32_t code = NextNumber();
    const platform::Rect screen{0, 0, Draw.ScreenWidth, Draw.ScreenHeight};
    Draw.FillSolidRect(screen, FillColour(code, Draw.BackgroundColour));
    QueueDirtyRect(screen);
}

// 20: the frame step steps it from now on. A layer outside the layers would
// never be stepped nor released: such a line shows nothing.
void MainExecutive::CmdAnimationShow() {
    const int32_t animation = NextNumber();
    const int32_t x = NextNumber();
    const int32_t y = NextNumber();
    const int32_t layer = NextNumber();
    if (!LayerInRange(Draw, layer)) return;
    Archives.LoadAnimation(animation, x, y);
    Draw.AnimationLayers.insert({layer, animation});
    LayerAnimationsActive = 1;
}

// 25: the picture's entry without owner goes and is kept for PictureListAdd.
void MainExecutive::CmdPictureListRemove() {
    const int32_t picture = NextNumber();
    if (Draw.IsPictureUnused(picture) != 0) return;
    const LayerEntry copy = Draw.FindEntry(picture, kNoOwner);
    if (!copy.Picture) return;
    RemoveEntryAndRedraw(copy, 1);
    Draw.RemoveEntry(picture, kNoOwner);
    HeldEntries.push_back(copy);
}

// 26: the held entries come back shown, each at its own position.
void MainExecutive::CmdPictureListAdd() {
    for (const LayerEntry& held : HeldEntries) {
        held.ApplyPosition();
        LayerEntry entry = held;
        entry.Visible = 1;
        Draw.Layers.emplace(entry.Layer, entry);
    }
    for (const LayerEntry& held : HeldEntries)
        if (held.Picture) RedrawAfterPlace(*held.Picture, 0);
    HeldEntries.clear();
    RedrawTextOverPictures();
}

// 27: the first entry of the animation on each layer goes. Releasing frees
// the cached animation, so a second layer showing it only loses its entry;
// the message window's wait mark is looked up again so that it never points
// at a released animation.
void MainExecutive::CmdAnimationRelease() {
    const int32_t number = NextNumber();
    if (Draw.IsAnimationUnused(number) != 0) return;
    for (int32_t layer = 0; layer < Draw.LayerCount; ++layer) {
        auto [first, last] = Draw.AnimationLayers.equal_range(layer);
        for (auto it = first; it != last; ++it) {
            if (it->second != number) continue;
            if (CAnimation* animation = Archives.FindAnimation(number)) RemoveAnimationPicture(*animation);
            Draw.AnimationLayers.erase(it);
            Archives.ReleaseAnimation(number);
            TextWin.LoadWaitMark(Archives, Archives.Definitions());
            break;
        }
    }
}

// 39: a negative value keeps picture -value as the background picture, any
// other value is the background colour. The lowest int names no picture (its
// negation does not exist) and changes nothing.
void MainExecutive::CmdPictureKeep() {
    const int32_t value = NextNumber();
    if (value == INT32_MIN) return;
    if (value < 0) {
        const int32_t picture = -value;
        if (Draw.BackgroundPictureNumber != -1 && Draw.BackgroundPictureNumber != picture)
            Archives.ReleasePicture(Draw.BackgroundPictureNumber);
        Archives.LoadPicture(picture, 0, 0);
        Draw.BackgroundPicture = Archives.GetPicture(picture);
        Draw.BackgroundPictureNumber = picture;
        return;
    }
    Draw.BackgroundColour = uint32_t(value);
    if (Draw.BackgroundPictureNumber != -1) Archives.ReleasePicture(Draw.BackgroundPictureNumber);
    Draw.BackgroundPicture.reset();
    Draw.BackgroundPictureNumber = -1;
}
