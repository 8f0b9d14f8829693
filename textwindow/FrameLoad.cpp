// The message window's frame by "T:", the choice windows' pictures and the
// wait mark, loaded once by the set-up.
#include <algorithm>

#include "archives/LZW.h"
#include "compositor/CDraw.h"
#include "textwindow/CTextWin.h"

namespace {

// "T:" value of the two built-in frame maps.
constexpr int32_t kBuiltInFrames = 9999;

// Picture n through the cache at (0, 0); null when it cannot be loaded.
PicturePtr LoadAtOrigin(LZW& lzw, int32_t n) {
    // The result is not needed: a failed load shows as a null from Find.
    lzw.LoadPicture(n, 0, 0);
    return lzw.Pictures().Find(n);
}

}  // namespace

// Chooses the frame source from the "T:" value. With 40 'b' entries and 5 'f' entries, 12 is
// picture 12, 42 is display object 2, and 45 or a negative value loads nothing. The helpers set
// FrameKind only once they have a frame, so after a failure it stays -1 and a later call tries
// again.
void CTextWin::LoadWindowFrames(LZW& lzw, const SystemDefinitions& defs, CDraw* displayObjects) {
    if (FrameKind != -1) return;
    lzw.LoadAnimation(defs.Get("C:"), 0, 0);
    const int32_t t = defs.Get("T:");
    const int32_t pictures = lzw.CategoryCount('b');
    if (t == kBuiltInFrames) {
        LoadFrameMaps(lzw);
    } else if (t >= 0 && t < pictures) {
        LoadFramePicture(lzw, t, defs.Get("H:"));
    } else if (t >= pictures && t - pictures < lzw.CategoryCount('f') && displayObjects) {
        LoadFrameObject(lzw, *displayObjects, t - pictures);
    }
}

void CTextWin::LoadFramePicture(LZW& lzw, int32_t n, int32_t screenHeight) {
    // Only a picture loaded here is placed; one already in the cache keeps its position. For a
    // screen height of 600 and a picture 150 high, Y becomes 450 and the bottom edge 600.
    if (!lzw.Pictures().Find(n) && lzw.LoadPicture(n, 0, 0) == 1) {
        // A new frame stands at the bottom-left corner of the screen.
        CPicture& placed = *lzw.Pictures().Find(n);
        placed.X = 0;
        placed.Y = screenHeight - placed.Height;
        placed.Rect.left = placed.X;
        placed.Rect.top = placed.Y;
        placed.Rect.right = placed.X + placed.Width;
        placed.Rect.bottom = placed.Y + placed.Height;
    }
    lzw.FreeWorkBuffers();
    const PicturePtr frame = lzw.Pictures().Find(n);
    if (!frame) return;  // an entry that cannot be read leaves no frame
    FrameRect = {frame->X, frame->Y, frame->X + frame->Width, frame->Y + frame->Height};
    FrameKind = 0;
}

void CTextWin::LoadFrameObject(LZW& lzw, CDraw& displayObjects, int32_t n) {
    DisplayObject* object = n < displayObjects.DisplayObjectCount ? displayObjects.Object(n) : nullptr;
    if (!object) return;
    // The cel gives the picture number and the state gives the position; both are needed before
    // the picture can be loaded.
    const int32_t picture = object->SelectCel(1);
    const ObjectPosition pos = object->SetState(1);
    lzw.LoadPicture(picture, pos.x, pos.y);
    object->CountPictureUse(picture);
    const PicturePtr placed = lzw.Pictures().Find(picture);
    FrameObject = object;
    if (placed) {
        placed->X = pos.x;
        placed->Y = pos.y;
        FrameRect = {pos.x, pos.y, pos.x + placed->Width, pos.y + placed->Height};
    } else {
        // Without its picture the object still becomes the frame, with an empty rectangle at its
        // position, and FrameKind is set to 1 all the same.
        FrameRect = {pos.x, pos.y, pos.x, pos.y};
    }
    FrameKind = 1;
}

void CTextWin::LoadFrameMaps(LZW& lzw) {
    const ByteBuffer& first = lzw.MapDefinition1();
    const ByteBuffer& second = lzw.MapDefinition2();
    // A system file without its built-in definitions has no frame maps.
    if (first.size() <= 0 && second.size() <= 0) return;
    for (auto [map, definition] : {std::pair{&WindowFrameMap, &first}, std::pair{&NovelFrameMap, &second}}) {
        // The order matters: Reset, which LoadDefinition calls as well, clears InUse and
        // MaskPictureEntry, so InUse is set afterwards and the mask is loaded once the definition
        // has named its entry. A map with an empty definition stays without buttons but is still
        // marked in use.
        map->Reset();
        if (definition->size() > 0) map->LoadDefinition(*definition);
        map->InUse = 1;
        if (map->UsesMask()) lzw.LoadHolderPicture(*map);
    }
    FrameKind = 2;
}

// The choice is not updated by itself: it reflects FrameKind and the page's TextLayout at the time
// of the call.
void CTextWin::SelectFrameMap() {
    if (FrameKind != 2) {
        ActiveFrameMap = nullptr;
        return;
    }
    ActiveFrameMap = Page.TextLayout == 0 ? &WindowFrameMap : &NovelFrameMap;
}

void CTextWin::SetFrameMapAlpha(uint8_t alpha) { WindowFrameMap.AlphaByte = NovelFrameMap.AlphaByte = alpha; }

void CTextWin::LoadChoicePictures(LZW& lzw, const SystemDefinitions& defs) {
    Popup.FramePictureNumber = defs.Get("P:");
    Popup.FramePicture = LoadAtOrigin(lzw, Popup.FramePictureNumber);
    Selectpop.HighlightNumber = defs.Get("S:");
    Selectpop.NormalNumber = defs.Get("US:");
    // The slot pictures are only noted here and loaded when LoadSlotPictures first runs, for
    // instance from the drawing of the list choice, so lzw must live until then.
    slotPictureSource_ = &lzw;
    slotPictureNumbers_ = {Selectpop.HighlightNumber, Selectpop.NormalNumber};
}

void CTextWin::LoadSlotPictures() {
    if (!slotPictureSource_) return;
    LZW& lzw = *slotPictureSource_;
    // Cleared before loading, so the pictures are tried once; a failed load leaves them null and
    // later calls return at once.
    slotPictureSource_ = nullptr;
    Selectpop.HighlightPicture = LoadAtOrigin(lzw, slotPictureNumbers_[0]);
    Selectpop.NormalPicture = LoadAtOrigin(lzw, slotPictureNumbers_[1]);
}

void CTextWin::LoadWaitMark(LZW& lzw, const SystemDefinitions& defs) {
    // Looks up the animation that LoadWindowFrames loads under the same "C:" number, so that call
    // belongs before this one.
    WaitMarkAnimation = lzw.FindAnimation(defs.Get("C:"));
}
