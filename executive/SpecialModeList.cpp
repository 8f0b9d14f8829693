#include "executive/SpecialModeList.h"

#include <algorithm>

#include "archives/LZW.h"
#include "common/DirtyRectQueue.h"
#include "compositor/CDraw.h"
#include "executive/MainExecutive.h"

// Types 0 give the picture numbers, 2 the condition variables; 1 and 3 are
// kept apart and play no part here.
void SpecialModeList::FillLists(const std::vector<SpecialPair>& pairs) {
    PictureNumbers.clear();
    ConditionVariables.clear();
    for (auto& list : OtherPairs) list.clear();
    for (const SpecialPair& p : pairs) {
        if (p.Type == 0) PictureNumbers.push_back(p.Value);
        else if (p.Type == 2) ConditionVariables.push_back(p.Value);
        else if (p.Type == 1) OtherPairs[0].push_back(p.Value);
        else if (p.Type == 3) OtherPairs[1].push_back(p.Value);
    }
}

int32_t SpecialModeList::PictureNumber(int32_t i) const {
    return i >= 0 && size_t(i) < PictureNumbers.size() ? PictureNumbers[size_t(i)] : -1;
}

PicturePtr SpecialModeList::Load(int32_t n) {
    if (n < 0) return nullptr;
    auto it = loaded_.find(n);
    if (it != loaded_.end()) return it->second;
    // A picture cached already is taken as it is: loading it again would
    // move it away from where another owner shows it.
    PicturePtr picture = Archives->Pictures().Find(n);
    if (!picture || picture->Number == -1) {
        Archives->LoadPicture(n, 0, 0);
        picture = Archives->Pictures().Find(n);
        if (!picture || picture->Number == -1) return nullptr;
    }
    loaded_[n] = picture;
    return picture;
}

// The picture is shared with the cache and whatever else shows it: its
// place is lent for the one drawing and given back.
void SpecialModeList::DrawAt(const PicturePtr& picture, int32_t x, int32_t y) {
    if (!picture) return;
    CPicture& p = *picture;
    const int32_t oldX = p.X, oldY = p.Y;
    const PictureRect oldRect = p.Rect;
    p.X = x;
    p.Y = y;
    p.Rect.left = x;
    p.Rect.top = y;
    p.Rect.right = x + p.Width;
    p.Rect.bottom = y + p.Height;
    Draw->DrawPicture(p);
    p.X = oldX;
    p.Y = oldY;
    p.Rect = oldRect;
}

void SpecialModeList::DrawAndQueue(const PicturePtr& picture, int32_t x, int32_t y) {
    if (!picture) return;
    DrawAt(picture, x, y);
    platform::Rect r{std::max(x, 0), std::max(y, 0), std::min(x + picture->Width, Draw->ScreenWidth),
                     std::min(y + picture->Height, Draw->ScreenHeight)};
    if (r.left < r.right && r.top < r.bottom) DirtyRects->Push(r);
}

// Loads the background, the close button and the pictures of every item
// whose condition is not 0 (an item without a normal picture is not listed),
// and draws the list.
void SpecialModeList::FirstStep() {
    FirstStepDone = 1;
    ListedCount = 0;
    Selected = -1;
    ClickState = kNoClick;
    Listed.clear();
    Background = Load(PictureNumber(kBackgroundIndex));
    CloseButton = Load(PictureNumber(kCloseIndex));
    CloseRect = {kCloseX, kCloseY, kCloseX + kCloseWidth, kCloseY + kCloseHeight};
    for (int32_t k = 0; k < kItems; ++k) {
        Normal[k] = Hover[k] = Detail[k] = nullptr;
        const bool shown = size_t(k) < ConditionValues.size() && ConditionValues[size_t(k)] != 0;
        if (!shown) continue;
        Normal[k] = Load(PictureNumber(k));
        if (!Normal[k]) continue;
        Hover[k] = Load(PictureNumber(kHoverBase + k));
        Detail[k] = Load(PictureNumber(kDetailBase + k));
        Listed.push_back(k);
        ++ListedCount;
    }
    DrawAndQueue(Background, 0, 0);
    for (int32_t i = 0; i < ListedCount; ++i) {
        const PicturePtr& normal = Normal[Listed[size_t(i)]];
        const int32_t y = kItemTop + kItemPitch * i;
        ItemRects[i] = {kItemX, y, kItemX + normal->Width, y + normal->Height};
        DrawAndQueue(normal, kItemX, y);
    }
}

void SpecialModeList::Step() {
    if (!Running()) return;
    if (!FirstStepDone) FirstStep();
    DrawAndQueue(Background, 0, 0);
    if (ClickState == kLeftClick) {
        ClickState = kNoClick;
        for (int32_t i = 0; i < ListedCount; ++i)
            if (Inside(ItemRects[i], ClickX, ClickY)) Selected = i;
        if (Inside(CloseRect, ClickX, ClickY)) {
            Close();
            return;
        }
    }
    if (ClickState == kRightClick) {
        Close();
        return;
    }
    if (Selected != -1) DrawAndQueue(Detail[Listed[size_t(Selected)]], kDetailX, kDetailY);
    for (int32_t i = 0; i < ListedCount; ++i) {
        const int32_t k = Listed[size_t(i)];
        const bool over = PointerIn(ItemRects[i]);
        DrawAndQueue(over && Hover[k] ? Hover[k] : Normal[k], kItemX, kItemTop + kItemPitch * i);
    }
    if (PointerIn(CloseRect)) DrawAndQueue(CloseButton, kCloseX, kCloseY);
}

// Every picture the list names leaves the cache once, unless another owner
// (a layer, a gauge, the kept background) still holds it.
void SpecialModeList::ReleasePictures() {
    PictureCache& cache = Archives->Pictures();
    std::vector<int32_t> numbers = PictureNumbers;
    std::sort(numbers.begin(), numbers.end());
    numbers.erase(std::unique(numbers.begin(), numbers.end()), numbers.end());
    for (int32_t n : numbers) {
        if (n < 0) continue;
        const PicturePtr cached = cache.Find(n);
        // The cache's share and the copy just taken.
        if (cached && cached.use_count() == 2) cache.Release(n);
    }
}

void SpecialModeList::Close() {
    if (!Running()) return;
    FirstStepDone = 0;
    ClickState = kNoClick;
    ScreenCapture.reset();
    for (int32_t k = 0; k < kItems; ++k) Normal[k] = Hover[k] = Detail[k] = nullptr;
    Background = CloseButton = nullptr;
    loaded_.clear();
    ReleasePictures();
    PictureNumbers.clear();
    Listed.clear();
    ListedCount = 0;
    Selected = -1;
    *ModeRef = EngineMode(SavedMode);
    *RunningRef = 1;
    ModeRef = nullptr;
    RunningRef = nullptr;
    AssignmentsPending = 1;
}

void MainExecutive::CmdSpecialModeEnter() {
    Special.Open(Mode, EngineRunning, Archives, Draw, Audio, DirtyRects, Archives.PairList,
                 [this](int32_t variable) { return GetVariable(variable); }, platform::GetTickCount());
    EngineRunning = 0;
    Mode = ModeSpecialList;
    PicturePtr capture = CPicture::New();
    capture->PixelsOnly = 1;
    capture->Create(0, 0, Draw.ScreenWidth, Draw.ScreenHeight);
    Draw.CaptureRegion(*capture);
    Special.ScreenCapture = std::move(capture);
}

void MainExecutive::WriteBackSpecialConditions() {
    if (!Special.AssignmentsPending) return;
    Special.AssignmentsPending = 0;
    const std::vector<int32_t> variables = Special.ConditionVariables, values = Special.ConditionValues;
    for (size_t i = 0; i < variables.size() && i < values.size(); ++i) SetVariable(variables[i], values[i]);
}
