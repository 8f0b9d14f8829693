// Creation, look-up and reset of the display objects.
#include "archives/LZW.h"
#include "compositor/CDraw.h"

// Frees the definitions that the display objects point to, so the objects must be rebuilt
// afterwards, as CreateDisplayObjects does.
void CDraw::BuildAnimationData(LZW& lzw) {
    AnimationDataList.clear();
    const int32_t count = lzw.CategoryCount('p');
    for (int32_t n = 0; n < count; ++n) {
        AnimationTable table;
        table.First = -1;
        table.Picture = -1;
        table.Fallback[0] = table.Fallback[1] = -1;
        auto data = std::make_unique<AnimationData>();
        if (lzw.LoadAnimationData(table, n)) data->Take(table);
        // Added even when loading failed, with its default values, so that a position in the list
        // stays equal to the table number.
        AnimationDataList.push_back(std::move(data));
    }
}

void CDraw::CreateDisplayObjects(LZW& lzw) {
    BuildAnimationData(lzw);
    DisplayObjects.clear();
    DisplayObjectCount = lzw.CategoryCount('f');
    for (int32_t n = 0; n < DisplayObjectCount; ++n) {
        auto object = std::make_unique<DisplayObject>();
        DisplayObjectTable table;
        lzw.LoadDisplayObjectTable(table, n);
        // The id is the object's index in the list, whatever the table held.
        table.Id = n;
        object->TakeTable(table);
        // An index the animation list lacks is dropped, so every animated
        // cel selects an animation that exists.
        std::vector<int32_t> kept;
        for (int32_t index : object->AnimationIndices) {
            if (index < 0 || index >= int32_t(AnimationDataList.size())) continue;
            kept.push_back(index);
            // Both lists grow together and keep the same order. With 5 definitions, indices 0, 7,
            // 2 leave 0 and 2, and the object's second animated cel then plays definition 2.
            object->Animations.push_back(AnimationDataList[size_t(index)].get());
        }
        object->AnimationIndices = kept;
        DisplayObjects.push_back(std::move(object));
    }
    // The screen object comes last, at index DisplayObjectCount; its id is not its index.
    auto screen = std::make_unique<DisplayObject>();
    screen->Id = DisplayObject::kScreenObjectId;
    DisplayObjects.push_back(std::move(screen));
}

DisplayObject& CDraw::ScreenObject() {
    // Adds the screen object when the list holds nothing beyond the table objects, so the last
    // element can be returned.
    if (DisplayObjects.size() <= size_t(DisplayObjectCount)) {
        auto screen = std::make_unique<DisplayObject>();
        screen->Id = DisplayObject::kScreenObjectId;
        DisplayObjects.push_back(std::move(screen));
    }
    return *DisplayObjects.back();
}

DisplayObject* CDraw::Object(int32_t index) {
    if (index < 0 || index >= int32_t(DisplayObjects.size())) return nullptr;
    return DisplayObjects[size_t(index)].get();
}

namespace {

// The result points into the object's own lists and must not outlive it.
LZW::ObjectPictures PicturesOf(DisplayObject& object) {
    LZW::ObjectPictures p;
    p.InUse = object.InUse;
    p.Cels = &object.Cels;
    p.Uses = &object.PictureUses;
    // While animated, Cel is an animation index and would name the wrong cel slot, so no current
    // cel is given.
    p.CurrentCel = object.Animated ? -1 : object.Cel;
    p.Fallback[0] = object.Run.StartPicture;
    p.Fallback[1] = object.Run.EndPicture;
    p.MainPicture = object.Run.BasePicture;
    p.RunPictures = &object.Run.Pictures;
    return p;
}

}  // namespace

void CDraw::ReleaseDisplayObjectPictures(LZW& lzw, DisplayObject& object) {
    lzw.ReleaseDisplayObjectPictures(PicturesOf(object));
}

void CDraw::ReleaseOtherCelPictures(LZW& lzw, DisplayObject& object) {
    lzw.ReleaseOtherCelPictures(PicturesOf(object));
}

void CDraw::ResetEntryObject(int32_t objectIndex, LZW* lzw) {
    DisplayObject* object = Object(objectIndex);
    if (!object) return;
    // Cleared before the release, because PicturesOf hands this flag on to the archive.
    object->InUse = 0;
    if (lzw) ReleaseDisplayObjectPictures(*lzw, *object);
    // Comes after the release, which still needs Cel and Animated. Without an archive the state is
    // reset and the pictures stay counted.
    object->ResetState();
}
