// Frame animations standing on layers outside the display objects: the ones
// the script shows and the message window's wait mark. Each step puts the
// animation's current picture on its layer when the frame changed.
#include "executive/MainExecutive.h"

void MainExecutive::StepAnimationOnLayer(CAnimation& animation, int32_t layer) {
    animation.Advance(int32_t(FrameTime));
    if (animation.Changed != 1) return;
    if (animation.PreviousPicture != -1 && animation.Shown) Draw.RemoveEntry(animation.PreviousPicture, kNoOwner);
    const int32_t x = animation.X, y = animation.Y;
    Archives.LoadPicture(animation.Picture, x, y);
    const PicturePtr picture = Archives.GetPicture(animation.Picture);
    if (!picture) return;  // a frame whose picture did not load shows nothing
    picture->Rect.left = x;
    picture->Rect.top = y;
    picture->Rect.right = x + picture->Width;
    picture->Rect.bottom = y + picture->Height;
    Draw.PlaceEntry(Archives, animation.Picture, x, y, layer, kNoOwner, 1, PendingSettled, -1);
    RedrawAfterPlace(*picture, 0);
    animation.Shown = 1;
}

void MainExecutive::RemoveAnimationPicture(CAnimation& animation) {
    if (!animation.Shown) return;
    if (animation.PreviousPicture != -1) Draw.RemoveEntry(animation.PreviousPicture, kNoOwner);
    if (animation.Picture != -1) {
        Archives.LoadPicture(animation.Picture, animation.X, animation.Y);
        if (const PicturePtr picture = Archives.GetPicture(animation.Picture)) RedrawAfterRemove(*picture, 0);
    }
    animation.Start();
    animation.Shown = 0;
}

// Every animation on a shown layer is stepped; none left ends the stepping.
void MainExecutive::StepLayerAnimations() {
    int32_t stepped = 0;
    for (auto it = Draw.AnimationLayers.lower_bound(0);
         it != Draw.AnimationLayers.end() && it->first < Draw.LayerCount; ++it) {
        if (Draw.IsLayerHidden(it->first)) continue;
        stepped = 1;
        if (CAnimation* animation = Archives.FindAnimation(it->second)) StepAnimationOnLayer(*animation, it->first);
    }
    LayerAnimationsActive = stepped;
}
