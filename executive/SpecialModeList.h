#pragma once
#include <cstdint>
#include <map>
#include <vector>

#include "archives/CPicture.h"
#include "archives/TableRecords.h"
#include "platform/Messages.h"

enum EngineMode : int32_t;
class CDraw;
class DirtyRectQueue;
class LZW;
class Sound;

// The special list screen: a full-screen list of up to 29 items, each with
// a normal, a hover and a detail picture, listed while its condition
// variable is not 0. A click on an item shows its detail picture; the close
// button or a right click ends the screen. While it runs the engine is in
// ModeSpecialList with EngineRunning cleared, and the game loop feeds it the
// pointer and calls Step once per turn.
class SpecialModeList {
public:
    static constexpr int32_t kItems = 29;
    // Picture numbers: 29 normal, 29 hover, 29 detail, background, close.
    static constexpr int32_t kHoverBase = kItems;
    static constexpr int32_t kDetailBase = 2 * kItems;
    static constexpr int32_t kBackgroundIndex = 3 * kItems;
    static constexpr int32_t kCloseIndex = 3 * kItems + 1;
    // Fixed layout in game-screen pixels.
    static constexpr int32_t kItemX = 38;
    static constexpr int32_t kItemTop = 45;
    static constexpr int32_t kItemPitch = 33;
    static constexpr int32_t kDetailX = 250;
    static constexpr int32_t kDetailY = 0;
    static constexpr int32_t kCloseX = 675;
    static constexpr int32_t kCloseY = 571;
    static constexpr int32_t kCloseWidth = 121;
    static constexpr int32_t kCloseHeight = 29;
    // Click states.
    static constexpr int32_t kNoClick = 0;
    static constexpr int32_t kLeftClick = 1;
    static constexpr int32_t kRightClick = 9999;

    SpecialModeList() = default;
    ~SpecialModeList() = default;
    SpecialModeList(const SpecialModeList&) = delete;
    SpecialModeList& operator=(const SpecialModeList&) = delete;

    // What SpecialModeEnter hands over: the engine's mode and running flag
    // (kept and written back at the close), the parts the screen draws with,
    // and the pairs sorted by type; readVariable gives each condition's
    // value at opening.
    template <class ReadVariable>
    void Open(EngineMode& mode, int32_t& running, LZW& lzw, CDraw& draw, Sound& sound, DirtyRectQueue& rects,
              const std::vector<SpecialPair>& pairs, ReadVariable readVariable, uint32_t now);
    // One frame of the screen.
    void Step();
    // Ends the screen: the pictures it loaded are given back, the mode and
    // the running flag written back, and the condition variables left for
    // the frame step to write back.
    void Close();
    bool Running() const { return ModeRef != nullptr; }

    // The pointer in game coordinates and the click state; the feeder and
    // the router set them.
    void SetPointer(int32_t x, int32_t y) {
        PointerX = x;
        PointerY = y;
    }
    // A left-button release at x, y: the next step tests it there, wherever
    // the pointer went since.
    void LeftRelease(int32_t x, int32_t y) {
        SetPointer(x, y);
        ClickX = x;
        ClickY = y;
        ClickState = kLeftClick;
    }

    // ---- fields ----
    int32_t SavedMode = 0;
    EngineMode* ModeRef = nullptr;
    int32_t* RunningRef = nullptr;
    LZW* Archives = nullptr;
    CDraw* Draw = nullptr;
    Sound* Audio = nullptr;
    DirtyRectQueue* DirtyRects = nullptr;
    PicturePtr ScreenCapture;
    std::vector<int32_t> PictureNumbers;
    std::vector<int32_t> ConditionVariables;
    std::vector<int32_t> ConditionValues;
    std::vector<int32_t> OtherPairs[2];  // types 1 and 3, kept but unused
    uint32_t PreviousTick = 0;
    uint32_t Tick = 0;
    uint32_t Elapsed = 0;
    int32_t FirstStepDone = 0;
    int32_t ClickState = kNoClick;
    int32_t PointerX = -1;
    int32_t PointerY = -1;
    int32_t ClickX = -1;
    int32_t ClickY = -1;
    PicturePtr Normal[kItems + 1];
    PicturePtr Hover[kItems + 1];
    PicturePtr Detail[kItems + 1];
    PicturePtr Background;
    PicturePtr CloseButton;
    platform::Rect ItemRects[kItems];
    platform::Rect CloseRect;
    int32_t ListedCount = 0;
    int32_t Selected = -1;  // index into Listed; -1 none
    std::vector<int32_t> Listed;
    // Set at the close: the frame step writes each condition variable back
    // with its value at opening.
    int32_t AssignmentsPending = 0;

private:
    void FirstStep();
    // Picture number i of the list; -1 when the list is shorter.
    int32_t PictureNumber(int32_t i) const;
    // Loads picture n (once however often the list names it) and holds it;
    // null when there is none.
    PicturePtr Load(int32_t n);
    // Draws the picture with its top left at x, y and queues its rectangle.
    void DrawAt(const PicturePtr& picture, int32_t x, int32_t y);
    void DrawAndQueue(const PicturePtr& picture, int32_t x, int32_t y);
    bool PointerIn(const platform::Rect& r) const { return Inside(r, PointerX, PointerY); }
    static bool Inside(const platform::Rect& r, int32_t x, int32_t y) {
        return x >= r.left && x < r.right && y >= r.top && y < r.bottom;
    }
    void FillLists(const std::vector<SpecialPair>& pairs);
    void ReleasePictures();
    // The pictures this screen loaded, by number.
    std::map<int32_t, PicturePtr> loaded_;
};

template <class ReadVariable>
void SpecialModeList::Open(EngineMode& mode, int32_t& running, LZW& lzw, CDraw& draw, Sound& sound,
                           DirtyRectQueue& rects, const std::vector<SpecialPair>& pairs, ReadVariable readVariable,
                           uint32_t now) {
    SavedMode = int32_t(mode);
    ModeRef = &mode;
    RunningRef = &running;
    Archives = &lzw;
    Draw = &draw;
    Audio = &sound;
    DirtyRects = &rects;
    PreviousTick = Tick = now;
    Elapsed = 0;
    ClickState = kNoClick;
    FirstStepDone = 0;
    FillLists(pairs);
    ConditionValues.clear();
    for (int32_t variable : ConditionVariables) ConditionValues.push_back(readVariable(variable));
}
