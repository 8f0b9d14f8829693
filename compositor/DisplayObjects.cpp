// Creation, look-up and reset of the display objects.
#include "archives/LZW.h"
#include "compositor/CDraw.h"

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
        table.Id = n;
        object->TakeTable(table);
        // An index the animation list lacks is dropped, so every animated
        // cel selects an animation that exists.
        std::vector<int32_t> kept;
        for (int32_t index : object->AnimationIndices) {
            if (index < 0 || index >= int32_t(AnimationDataList.size())) continue;
            kept.push_back(index);
            object->Animations.push_back(AnimationDataList[size_t(index)].get());
        }
        object->AnimationIndices = kept;
        DisplayObjects.push_back(std::move(object));
    }
    auto screen = std::make_unique<DisplayObject>();
    screen->Id = DisplayObject::kScreenObjectId;
    DisplayObjects.push_back(std::move(screen));
}

DisplayObject& CDraw::ScreenObject() {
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

void CDraw::ReleaseObjectPictures(LZW& lzw, DisplayObject& object) {
    for (const auto& [number, uses] : object.PictureUses) {
        if (uses > 0) lzw.Pictures().ReleaseUses(number, uses);
    }
    object.PictureUses.clear();
}

void CDraw::ResetEntryObject(int32_t objectIndex, LZW* lzw) {
    DisplayObject* object = Object(objectIndex);
    if (!object) return;
    object->InUse = 0;
    if (lzw) ReleaseObjectPictures(*lzw, *object);
    object->CelChanged = object->StateChanged = object->Animated = 0;
    object->Cel = object->PreviousCel = object->State = object->PreviousState = -1;
    object->StopOscillation();
}
