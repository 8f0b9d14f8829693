#pragma once
#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "archives/CPicture.h"
#include "common/CData.h"
#include "common/RandomGenerator.h"
#include "compositor/DCDC.h"
#include "compositor/DisplayObject.h"
#include "platform/Messages.h"

class LZW;

// The compositor: the 24-bit back buffer (through DCDC) with its layers,
// display objects, transitions and screen effects, and a saved part of the
// engine (through CData).
//
// Back-buffer layout: 3 bytes a pixel (blue, green, red), rows bottom-up
// (screen row y starts at byte (height - 1 - y) x width x 3), each row
// exactly width x 3 bytes.
class CDraw : public DCDC, public CData {
public:
    static constexpr int32_t kMaxScreenSide = 4096;
    // The fixed frame some drawers lay out in, whatever the screen size.
    static constexpr int32_t kFrameWidth = 800;
    static constexpr int32_t kFrameHeight = 600;
    static constexpr int32_t kFrameStride = kFrameWidth * 3;

    CDraw();
    ~CDraw() override;

    void SaveState() override;
    void LoadState() override;

    // Creates the back buffer of width x height and fills it with the
    // background colour. Throws a ScriptException for a size outside
    // 1..4096 or when the bitmap cannot be had, which stops the start-up.
    void CreateBackBuffer(int width, int height, int layers);
    void FillBackground();
    // Copies the screen area the picture covers at its position into its
    // colour plane (clipped to the screen); its number becomes 9999.
    void CaptureRegion(CPicture& picture) const;
    void EmptyHook() {}

    // The byte of pixel (x, y) of the fixed 800 x 600 frame (row stride 2400
    // bytes, rows bottom-up) over the back buffer, with room for count
    // pixels; null when that span leaves the frame or the real buffer.
    uint8_t* FrameSpan(int32_t x, int32_t y, int32_t count);

    // The blend of s over t with alpha a: t + (entry(s - t, a) >> 8).
    int32_t BlendEntry(int32_t difference, int32_t alpha) const {
        return BlendTable[size_t(difference + 256) * 256 + size_t(alpha)];
    }
    uint8_t Blend(uint8_t s, uint8_t t, uint8_t a) const {
        return uint8_t((int32_t(t) * 256 + BlendEntry(int32_t(s) - t, a)) >> 8);
    }

    bool TransitionRunning() const { return false; }
    bool ScreenEffectRunning() const { return false; }
    bool WholeScreenChangePending() const { return wholeScreenChange_ != 0; }
    void SetWholeScreenChange(int value) { wholeScreenChange_ = value; }

    // ---- back buffer ----
    uint8_t* Pixels = nullptr;
    int32_t ScreenWidth = 800;
    int32_t ScreenHeight = 600;
    uint32_t BackgroundColour = 0xFFFFFF;  // red in the low byte
    int32_t BackgroundPictureNumber = -1;
    PicturePtr BackgroundPicture;
    int32_t LayerCount = 0;

    // ---- shared parts ----
    RandomGenerator Random;
    PicturePtr IncomingSnapshot;
    PicturePtr OutgoingSnapshot;
    std::vector<int32_t> BlendTable;  // 512 x 256 products d x a
    std::array<int32_t, 600> WavePeriodTable{};
    std::vector<uint8_t> SaveThumbnail;
    platform::Rect MovieRect{0, 0, 800, 600};

    // ---- screen effects and the scaled output of software full screen ----
    int32_t ShakeOffsetX = 0;  // always 0
    int32_t ShakeOffsetY = 0;
    int32_t DesktopWidth = 0;
    int32_t DesktopHeight = 0;
    int32_t OutputX = 0;
    int32_t OutputY = 0;
    int32_t OutputWidth = 0;
    int32_t OutputHeight = 0;

    // ==== display objects (compositor/DisplayObjects*.cpp) ====
    // One object per display-object table, in entry order, then the screen
    // object (id 9999) that carries the transition of whole-screen commits.
    void CreateDisplayObjects(LZW& lzw);
    void BuildAnimationData(LZW& lzw);
    // The object at index 0 .. DisplayObjectCount (the screen object last);
    // null outside.
    DisplayObject* Object(int32_t index);
    // Made on first use when the objects are not created yet.
    DisplayObject& ScreenObject();
    int32_t ScreenObjectIndex() const { return DisplayObjectCount; }
    // An owned entry was removed: the object leaves the screen; with an
    // archive manager its pictures are released.
    void ResetEntryObject(int32_t objectIndex, LZW* lzw);
    // Gives back every picture-cache use the object holds.
    void ReleaseObjectPictures(LZW& lzw, DisplayObject& object);

    // An object's place on the layers: at most one entry per object.
    struct ObjectEntry {
        int32_t Picture = -1;
        int32_t X = 0;
        int32_t Y = 0;
        int32_t Layer = -1;
        int32_t Visible = 0;
        int32_t PendingAction = -1;  // 0 show, 1 remove at the next commit
        int32_t Extra = -1;
        PicturePtr Image;            // null when placed without its picture
    };
    // Places the object's picture (loaded when lzw is given) on a layer;
    // the picture takes the blend mode of the object's state. A pending
    // action of 0 or 1 marks an uncommitted change.
    ObjectEntry PlaceObjectEntry(LZW* lzw, int32_t owner, int32_t pictureNumber, int32_t x, int32_t y,
                                 int32_t layer, int32_t visible, int32_t pendingAction, int32_t extra);
    // The object's entry showing that picture; Image null and Picture -1
    // when it has none.
    ObjectEntry FindObjectEntry(int32_t pictureNumber, int32_t owner) const;
    bool ChangesPending() const { return objectChanges_ != 0; }
    // Applies the objects' pending actions (shown objects come into use,
    // removed ones leave); 0 when nothing was pending.
    int CommitObjectEntries(LZW& lzw);

    std::vector<std::unique_ptr<DisplayObject>> DisplayObjects;
    std::vector<std::unique_ptr<AnimationData>> AnimationDataList;
    int32_t DisplayObjectCount = 0;
    int32_t CurrentObject = -1;
    int32_t StateChangeMode = 0;
    std::map<int32_t, ObjectEntry> ObjectEntries;  // by owner
    // ==== end of display objects ====

private:
    void BuildTables();
    int wholeScreenChange_ = 0;
    int objectChanges_ = 0;
};
