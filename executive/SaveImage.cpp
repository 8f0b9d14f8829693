// The save image: built from every part's state block when a button asks
// for it, and applied back to the running engine when a save is loaded.
#include <algorithm>
#include <functional>
#include <vector>

#include "executive/MainExecutive.h"
#include "saves/EngineBlock.h"
#include "saves/SaveImageLayout.h"
#include "saves/SaveText.h"

namespace {

void AppendCounted(ByteBuffer& image, const void* bytes, size_t n) {
    image.AppendInt(int32_t(n));
    image.Append(bytes, int32_t(n));
}

// The part's block as SaveState (or the extra-state writer) left it.
void AppendBlock(ByteBuffer& image, CData& part) {
    AppendCounted(image, part.Buffer().data(), size_t(part.Buffer().size()));
}

// The message window's blocks in file order: its own, its choice list's,
// and a block and an extra block for each of the two pop-up choice windows.
struct WindowBlock {
    int Index;
    CData& Part;
    std::function<void()> Save, Load;
};

std::vector<WindowBlock> WindowBlocks(CTextWin& w) {
    return {
        {TextWindowBlock, w, [&w] { w.SaveState(); }, [&w] { w.LoadState(); }},
        {SelectWinBlock, w.SelectWin, [&w] { w.SelectWin.SaveState(); }, [&w] { w.SelectWin.LoadState(); }},
        {PopupBlock, w.Popup, [&w] { w.Popup.SaveState(); }, [&w] { w.Popup.LoadState(); }},
        {PopupExtraBlock, w.Popup, [&w] { w.Popup.SaveExtraState(); }, [&w] { w.Popup.LoadExtraState(); }},
        {SelectpopBlock, w.Selectpop, [&w] { w.Selectpop.SaveState(); }, [&w] { w.Selectpop.LoadState(); }},
        {SelectpopExtraBlock, w.Selectpop, [&w] { w.Selectpop.SaveExtraState(); },
         [&w] { w.Selectpop.LoadExtraState(); }},
    };
}

}  // namespace

std::string MainExecutive::SaveImageText() {
    if (TextWin.HoldsText()) return SaveTextFromPage(TextWin.Page.PageText);
    if (ChoiceOpen == 1)
        if (CSelectWin* window = TextWin.ChoiceWindow()) return SaveTextFromChoices(window->Texts);
    return {};
}

void MainExecutive::BuildSaveImage() {
    Draw.MakeThumbnail();
    SaveImage.Clear();
    SaveImage.AppendInt(SaveVersion);
    AppendCounted(SaveImage, Draw.SaveThumbnail.data(), Draw.SaveThumbnail.size());
    AppendCounted(SaveImage, Title.data(), std::min(Title.size(), size_t(kMaxTitleBytes)));
    const std::string text = SaveImageText();
    AppendCounted(SaveImage, text.data(), text.size());

    SaveState();
    AppendBlock(SaveImage, *this);
    Audio.SaveState();
    AppendBlock(SaveImage, Audio);
    for (const WindowBlock& b : WindowBlocks(TextWin)) {
        b.Save();
        AppendBlock(SaveImage, b.Part);
    }

    const bool waitMarkShown = PrepareDrawingSave();
    Draw.SaveState();
    AppendBlock(SaveImage, Draw);
    PrepareSaveSnapshot(waitMarkShown);
    SaveImageBuilt = 1;
}

// The wait mark and the frame map's own objects are not part of the scene.
// True when the wait mark was on the screen (it comes back afterwards).
bool MainExecutive::PrepareDrawingSave() {
    const bool waitMarkShown = TextWin.Page.PageWait == 1 && TextWin.WaitMarkAnimation;
    HideWaitIcon();
    if (TextWin.FrameKind == 2) TakeFrameMapOffLayers();
    // The box under an open pop-up choice is never in the drawing state: its
    // entry carries the owner that the block leaves out.
    return waitMarkShown;
}

void MainExecutive::PrepareSaveSnapshot(bool waitMarkShown) {
    // The frame first: it brings back the layers as they were without the
    // wait mark, which is then placed on top again.
    if (TextWin.FrameKind == 2) PutFrameMapBack();
    // Only a wait mark that was there comes back: one placed now would stand
    // on a page that waits for nothing.
    if (TextWin.Shown && waitMarkShown) ShowWaitIcon();
}

// The objects the frame map draws with (its buttons', its extra object, its
// object list and its idle objects) that have a picture on the layers.
std::vector<int32_t> MainExecutive::FrameMapObjectsShown() {
    std::vector<int32_t> shown;
    const GGClickableMap* map = TextWin.ActiveFrameMap;
    if (!map || TextWin.FrameKind != 2) return shown;
    std::vector<int32_t> objects(map->ObjectList);
    objects.push_back(map->ExtraObject);
    objects.insert(objects.end(), map->IdleObjects.begin(), map->IdleObjects.end());
    for (const auto& button : map->Buttons) objects.push_back(button->ObjectIndex);
    std::sort(objects.begin(), objects.end());
    objects.erase(std::unique(objects.begin(), objects.end()), objects.end());
    for (int32_t index : objects) {
        if (index < 0 || index >= Draw.DisplayObjectCount) continue;
        for (auto it = Draw.Layers.lower_bound(0); it != Draw.Layers.end() && it->first < Draw.LayerCount; ++it)
            if (it->second.Owner == index) {
                shown.push_back(index);
                break;
            }
    }
    return shown;
}

// The cache uses that the shown frame objects hold, by picture.
std::map<int32_t, int32_t> MainExecutive::FrameMapPictureUses() {
    std::map<int32_t, int32_t> uses;
    for (int32_t index : FrameMapObjectsShown())
        for (const auto& [picture, n] : Draw.Object(index)->PictureUses) uses[picture] += std::max(n, 0);
    return uses;
}

// The frame's entries leave the layers and its objects count as unused
// while the drawing state is written; nothing is released or redrawn, so
// PutFrameMapBack gives the screen back exactly.
void MainExecutive::TakeFrameMapOffLayers() {
    FrameObjectsSetAside = FrameMapObjectsShown();
    LayersBeforeSave = Draw.Layers;
    for (auto it = Draw.Layers.lower_bound(0); it != Draw.Layers.end() && it->first < Draw.LayerCount;) {
        if (std::find(FrameObjectsSetAside.begin(), FrameObjectsSetAside.end(), it->second.Owner) !=
            FrameObjectsSetAside.end())
            it = Draw.Layers.erase(it);
        else
            ++it;
    }
    for (int32_t index : FrameObjectsSetAside) Draw.Object(index)->InUse = 0;
}

// Only the drawing state's writing ran since TakeFrameMapOffLayers.
void MainExecutive::PutFrameMapBack() {
    if (FrameObjectsSetAside.empty()) return;
    Draw.Layers = std::move(LayersBeforeSave);
    LayersBeforeSave.clear();
    for (int32_t index : FrameObjectsSetAside) Draw.Object(index)->InUse = 1;
    FrameObjectsSetAside.clear();
}

// ---- applying ----

bool MainExecutive::SaveImageLoadable(const uint8_t* bytes, size_t size, std::string* why) {
    SaveImageLayout layout;
    if (!bytes || !ParseSaveImageLayout(bytes, size, layout)) {
        if (why) *why = "framing";
        return false;
    }
    if (layout.Version != SaveVersion) {
        if (why) *why = "version";
        return false;
    }
    const ByteSpan& engine = layout.Blocks[EngineBlock];
    EngineBlockData d = CollectEngineBlock();
    if (!DecodeEngineBlock(bytes + engine.At, engine.Size, EngineShape(), d)) {
        if (why) *why = "engine block";
        return false;
    }
    // The scene and line must be this game's.
    ScriptLineList& scene = Archives.Scene();
    bool found;
    if (d.Scene == CurrentScene) {
        found = d.LineIndex >= 0 && d.LineIndex <= scene.RecordCount();
    } else {
        const int32_t line = scene.LineIndex;
        const ScriptRecord fallback = scene.FallbackRecord;
        found = Archives.LoadScript(d.Scene) && d.LineIndex >= 0 && d.LineIndex <= scene.RecordCount();
        Archives.LoadScript(CurrentScene);
        scene.SeekLine(line);
        scene.SetFallback(fallback);
    }
    if (!found && why) *why = "scene or line";
    return found;
}

void MainExecutive::StopEverythingForLoad() {
    Draw.RemoveAllEntries(Archives);
    Audio.StopForLoad();
    Archives.Pictures().Clear();
}

void MainExecutive::ApplySaveImage() {
    SaveImageLayout layout;
    // The callers checked the image; one that does not frame is never applied.
    if (!ParseSaveImageLayout(SaveImage.data(), size_t(SaveImage.size()), layout)) return;
    const uint8_t* bytes = SaveImage.data();
    auto block = [&](int i, CData& part) {
        const ByteSpan& span = layout.Blocks[size_t(i)];
        part.SetBlock(bytes + span.At, int32_t(span.Size));
    };

    StopEverythingForLoad();
    Title = TextUpToZero(bytes + layout.Title.At, layout.Title.Size);

    block(EngineBlock, *this);
    LoadState();
    if (MessageWindowLayoutAtStart == 1) TextWin.SetNovelMode();
    else if (MessageWindowLayoutAtStart == 0) TextWin.SetWindowMode();
    TextWin.Page.LastPageText.clear();

    block(SoundBlock, Audio);  // applied once the drawing state is back
    for (const WindowBlock& b : WindowBlocks(TextWin)) {
        block(b.Index, b.Part);
        b.Load();
    }
    block(DrawingBlock, Draw);
    Draw.LoadState();

    Draw.FillBackground();
    Archives.LoadScript(CurrentScene);
    Archives.Scene().SeekLine(SavedLineIndex);
    if (TextWin.WaitMarkAnimation) RemoveAnimationPicture(*TextWin.WaitMarkAnimation);

    RestartRestoredLayers();
    Draw.RedrawScreen();
    SetupTextWindow();
    if (ClickMapActive == 0) {
        RefreshTextWindow(0);
        if (TextWin.Shown && !ScriptSkipping()) DrawFrameMap();
    }

    TextWin.Page.PageWaitHeld = 0;
    Audio.LoadState();
    Audio.RestartAfterLoad(StreamLoader(), EffectLoader());

    if (ClickMapActive != 0) {
        // The frame map was kept out of the drawing state: it comes back
        // under the clickable map as it stood beside it.
        if (TextWin.Shown && !ScriptSkipping()) DrawFrameMap();
        ReshowClickMapAfterLoad();
        TextWin.Page.PageWaitHeld = TextWin.Page.PageWait;
        TextWin.Page.PageWait = 0;
        return;
    }
    QueueDirtyRect({0, 0, Draw.ScreenWidth, Draw.ScreenHeight});
    TextWin.Page.WaitIconOnRedraw = 1;
    TextWin.CreateFonts(MainWindowHandle);
    RedrawTextWindow();
    if (ChoiceOpen == 1) {
        if (TextWin.Page.ChoiceKind == 3) OpenPopupWindow();
        else OpenSelectpopWindow();
    }
    if (ObjectAnimationsActive && !Draw.TransitionRunning() && !Draw.ChangesPending() && ChoiceOpen == 0) {
        const platform::Rect textRect = TextWin.TextRect();
        auto refresh = [this] { TextWin.Refresh(Draw, MainWindowHandle); };
        ObjectAnimationsActive = Draw.StepAnimations(Archives, DirtyRects, 0, textRect, refresh);
        ObjectAnimationsKept = ObjectAnimationsActive;
    }
    RestoreSuspendedAutoMode();
    TextWin.MsPerChar = TextWin.MsPerCharSetting;
    RightClickLocked = 0;
}

// A clickable map that was open comes back with its buttons at rest.
void MainExecutive::ReshowClickMapAfterLoad() {
    GGClickableMap* map = ActiveClickMap;
    if (!map) {
        ClickMapActive = 0;  // a flag without a map leaves nothing to answer
        return;
    }
    for (const auto& button : map->Buttons) {
        if (EnabledButtonsOnly == 1 && button->Enabled != 1) continue;
        if (DisplayObject* object = Draw.Object(button->ObjectIndex)) {
            object->Cel = object->PreviousCel = object->State = object->PreviousState = -1;
            object->CelChanged = object->StateChanged = 0;
            object->Animated = 0;
        }
    }
    ReshowClickableMap();
}

// Every entry takes its picture afresh from the cache; animated objects
// start their animation again from its first command.
void MainExecutive::RestartRestoredLayers() {
    MotionsActive = 0;
    for (auto it = Draw.Layers.lower_bound(0); it != Draw.Layers.end() && it->first < Draw.LayerCount;) {
        LayerEntry& e = it->second;
        DisplayObject* owner = e.Owner >= 0 ? Draw.Object(e.Owner) : nullptr;
        if (owner && owner->CurrentAnimation()) {
            ObjectAnimationsActive = 1;
            owner->Run.Reset();
            owner->Started = 0;
            Draw.StartObjectAnimation(Archives, *owner, owner->Started);
        }
        if (owner && owner->OscillationType != -1) MotionsActive = 1;
        if (e.Owner != kUnsavedOwner) {
            e.Picture = Archives.GetPicture(e.PictureNumber);
            if (!e.Picture && e.PictureNumber >= 0 && Archives.LoadPicture(e.PictureNumber, e.X, e.Y))
                e.Picture = Archives.GetPicture(e.PictureNumber);
            // An entry whose picture this game cannot give is not drawn at all.
            if (!e.Picture) {
                it = Draw.Layers.erase(it);
                continue;
            }
            if (owner) e.Picture->Blend = owner->StateBlend(owner->State);
        }
        ++it;
    }
    if (Draw.BackgroundPictureNumber != -1)
        if (PicturePtr p = Archives.Pictures().Find(Draw.BackgroundPictureNumber)) Draw.BackgroundPicture = p;
}
