#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "archives/CPicture.h"
#include "common/CData.h"
#include "common/RandomGenerator.h"
#include "compositor/BlendTable.h"
#include "compositor/BlitClip.h"
#include "compositor/DCDC.h"
#include "compositor/DisplayObject.h"
#include "compositor/KeyframeAnimation.h"
#include "compositor/LayerMap.h"
#include "compositor/NumberDisplay.h"
#include "platform/Messages.h"

class LZW;

// The compositor: the 24-bit back buffer (through DCDC) with its layers,
// display objects, transitions and screen effects, and a saved part of the
// engine (through CData).
//
// Back-buffer layout: 3 bytes a pixel (blue, green, red), rows bottom-up
// (screen row y starts at byte (height - 1 - y) x width x 3), each row
// exactly width x 3 bytes.
class LZW;
class CTextWin;
class GGClickableMap;
class MainExecutive;
class RectList;
class DirtyRectQueue;

class CDraw : public DCDC, public CData {
public:
    static constexpr int32_t kMaxScreenSide = 4096;
    // The screen size games are usually made for (and the default when the
    // definitions name none); drawers lay out in the back buffer's own size.
    static constexpr int32_t kFrameWidth = 800;
    static constexpr int32_t kFrameHeight = 600;
    static constexpr int32_t kFrameStride = kFrameWidth * 3;

    CDraw();
    ~CDraw() override;

    void SaveState() override;
    void LoadState() override;

    // ---- back buffer (compositor/CDraw.cpp) ----
    // Creates the back buffer of width x height and fills it with the
    // background colour. Throws a ScriptException for a size outside
    // 1..4096 or when the bitmap cannot be had, which stops the start-up.
    void CreateBackBuffer(int width, int height, int layers);
    void FillBackground();
    // Fills rect (clipped to the screen) with the background colour.
    void FillBackgroundRect(const platform::Rect& rect);
    // Copies the screen area the picture covers at its position into its
    // colour plane (clipped to the screen); its number becomes 9999.
    void CaptureRegion(CPicture& picture) const;
    void EmptyHook() {}

    // The byte of screen pixel (x, y) of the back buffer (its own width and
    // stride, rows bottom-up), with room for count pixels; null when that
    // span leaves the screen. Drawers lay out in the screen's own size.
    uint8_t* FrameSpan(int32_t x, int32_t y, int32_t count);

    // The blend of s over t with alpha a: t + (entry(s - t, a) >> 8).
    int32_t BlendEntry(int32_t difference, int32_t alpha) const {
        return BlendTable[size_t(difference + 256) * 256 + size_t(alpha)];
    }
    uint8_t Blend(uint8_t s, uint8_t t, uint8_t a) const {
        return uint8_t((int32_t(t) * 256 + BlendEntry(int32_t(s) - t, a)) >> 8);
    }

    // ---- blitting (compositor/Blit*.cpp) ----
    // Draws a picture by its flags: opaque, masked or alpha; nothing for
    // number -1 or a picture with transparency but no masks.
    void DrawPicture(CPicture& picture);
    // During a redraw: draws the part of the picture inside the redraw
    // rectangle (a position-locked picture: inside its own rectangle).
    int ClipAndDraw(CPicture& picture);
    // The visible part of the picture (its draw rectangle when its clip flag
    // is set, else the screen) into Clip; false when nothing is visible.
    bool PrepareBlitClip(CPicture& picture);
    void BlitOpaque(CPicture& picture);
    void BlitMasked(CPicture& picture);
    void BlitAlpha(CPicture& picture);
    void UpdateGreyFlag(int32_t layer) { GreyFlag = GreyMode != -1 && layer <= GreyMode ? 1 : 0; }
    static platform::Rect IntersectRects(const platform::Rect& a, const platform::Rect& b);

    BlitClip Clip;
    std::vector<uint16_t> RowWeights;  // one row's blend weights, sized with the back buffer
    int32_t GreyMode = -1;  // the layer at and below which pictures are grey; -1 off
    int32_t GreyFlag = 0;

    // ---- layers (compositor/Layers.cpp, Redraw.cpp) ----
    // Places picture n (loaded through the cache) at x, y on a layer; a copy
    // of the resulting entry.
    LayerEntry PlaceEntry(LZW& lzw, int32_t pictureNumber, int32_t x, int32_t y, int32_t layer, int32_t owner,
                          int32_t visible, int32_t pendingAction, int32_t extra);
    LayerEntry PlaceEntryWithoutPicture(int32_t pictureNumber, int32_t x, int32_t y, int32_t layer, int32_t owner,
                                        int32_t visible, int32_t pendingAction, int32_t extra);
    // Every entry is to be removed at the next commit; 1 when there was one.
    int MarkAllForRemoval();
    void SetAlphaOffset(int32_t value);
    LayerEntry FindEntry(int32_t pictureNumber, int32_t owner) const;
    int IsPictureUnused(int32_t pictureNumber) const;
    int IsAnimationUnused(int32_t number) const;
    // Updates the grey flag for the layer; 1 when the layer is hidden.
    int IsLayerHidden(int32_t layer);
    void SetHiddenLayers(const std::vector<int32_t>& layers) { Hidden.Set(layers); }

    // Takes the picture off the screen: the layer of the last erased entry,
    // -1 when none.
    int32_t RemovePicture(const CPicture& picture);
    // Takes off the entries of the entry's picture number and owner and
    // redraws the area: the picture's rectangle, or the entry's picture's
    // while EntryRectRedraw is on; the fill covers the entry's picture. An
    // owned entry with extra -1 resets its object first. The layer of the
    // last erased entry, -1 when none.
    int32_t RemoveOwnerEntry(const LayerEntry& entry, LZW& lzw, const CPicture& picture);
    void RemoveAllEntries(LZW& lzw);
    void RemoveEntry(int32_t pictureNumber, int32_t owner);
    void ApplyPendingRemovals(LZW& lzw);

    void BeginRedrawPicture(const CPicture& picture);
    void BeginRedrawRect(const platform::Rect& rect);
    void RedrawPictureArea(const CPicture& picture);
    void RedrawRect(const platform::Rect& rect);
    void RedrawScreen();

    LayerMap Layers;
    AnimationLayerMap AnimationLayers;
    int32_t LayerCount = 0;
    HiddenLayers Hidden;
    platform::Rect RedrawArea;
    int32_t RedrawInProgress = 0;
    int32_t Dirty = 0;  // an uncommitted change exists
    int32_t EntryRectRedraw = 0;  // script command 120 on, 121 off

    // ---- commit and the cut (compositor/Commit.cpp) ----
    // Draws the message window over the new scene before it is captured.
    using TextOverlay = std::function<void(CDraw&)>;
    void ApplyPendingActions(LZW& lzw, int withObjects);
    // Rebuilds the screen with every pending action applied, captures the
    // old and the new screen and shows the old one again; 0 when nothing
    // was pending.
    int CommitChanges(LZW& lzw, const TextOverlay& drawText, int withObjects);
    void PrepareTransition();
    // The cut: the incoming screen into the back buffer; ends the transition.
    void CopyIncoming();

    int32_t TransitionActive = 0;
    int32_t TransitionStep = 0;
    bool TransitionRunning() const { return TransitionActive != 0; }
    bool ScreenEffectRunning() const { return EffectRunning != 0; }
    // The one dirty flag: placements set it, and so do the commands that
    // ask for a whole-screen change without a placement; the commit commands
    // test it and the commit clears it.
    bool WholeScreenChangePending() const { return Dirty != 0; }
    void SetWholeScreenChange(int value) { Dirty = value; }

    // ---- back buffer fields ----
    uint8_t* Pixels = nullptr;
    int32_t ScreenWidth = 800;
    int32_t ScreenHeight = 600;
    uint32_t BackgroundColour = 0xFFFFFF;  // red in the low byte
    int32_t BackgroundPictureNumber = -1;
    PicturePtr BackgroundPicture;

    // ---- shared parts ----
    RandomGenerator Random;
    PicturePtr IncomingSnapshot;
    PicturePtr OutgoingSnapshot;
    // The page turn's and the perspective sweep's source snapshot turned
    // column-major, kept from step to step of one run: valid for the
    // snapshot `Of` while each step follows the step `Step`; emptied when a
    // run starts or ends.
    struct ColumnMajorSnapshot {
        std::vector<uint32_t> Pixels;
        const CPicture* Of = nullptr;
        int32_t Step = -1;
        void Release() { *this = ColumnMajorSnapshot{}; }
    } SweepSource;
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
    // The archive manager's releases of the object's pictures (nothing
    // while it is in use), and of its cels but the current one.
    void ReleaseDisplayObjectPictures(LZW& lzw, DisplayObject& object);
    void ReleaseOtherCelPictures(LZW& lzw, DisplayObject& object);

    // Places the object's picture (loaded when lzw is given, else left for
    // the commit to load) on a layer as the layer map's entry of that owner;
    // the picture takes the blend mode of the object's state and its alpha.
    LayerEntry PlaceObjectEntry(LZW* lzw, int32_t owner, int32_t pictureNumber, int32_t x, int32_t y,
                                int32_t layer, int32_t visible, int32_t pendingAction, int32_t extra);
    bool ChangesPending() const { return Dirty != 0; }
    // The commit's pending action of an owned entry; where the walk goes on.
    LayerMap::iterator ApplyObjectPendingAction(LZW& lzw, LayerMap::iterator it, int withObjects);

    // ---- object changes at a commit and area transitions
    // (compositor/ObjectChanges.cpp, AreaTransitions.cpp) ----
    // Before the outgoing capture of a commit with objects: every changed
    // object shows its old look, a leaving animated object its end (or
    // base) picture.
    void UpdateObjectStates(LZW& lzw);
    // The position just after the owner's entry on the layer; the layer's
    // end when it has none there.
    LayerMap::iterator FindOwnerEntry(int32_t owner, int32_t layer);
    // The area transition of the current object: its change mode, the two
    // snapshots of the area it covers before and after, and the transition
    // set up over them. 0 when the change cannot be shown over its area
    // (an entry or picture it needs is missing): nothing was changed and
    // the caller shows it with a whole-screen commit.
    int StartObjectTransition(LZW& lzw, const TextOverlay& drawText);
    int ChangeObjectState(LZW& lzw, const TextOverlay& drawText, DisplayObject& object);
    // The snapshots as opaque, plain-drawn copies of the picture's visible
    // part, or of the area with the picture's other fields.
    void SizeSnapshotsToPicture(const CPicture& picture);
    void SizeSnapshotsToArea(const CPicture& picture, const platform::Rect& area);

    std::vector<std::unique_ptr<DisplayObject>> DisplayObjects;
    std::vector<std::unique_ptr<AnimationData>> AnimationDataList;
    int32_t DisplayObjectCount = 0;
    int32_t CurrentObject = -1;
    // ==== end of display objects ====

    // ==== object animations and oscillations (compositor/AnimationRuns.cpp,
    // ObjectStepping.cpp) ====
    // Re-renders the message window over the back buffer.
    using TextRefresh = std::function<void()>;
    // Starts the run of the object's animated cel and loads its pictures;
    // started becomes 1 when an animation runs.
    void StartObjectAnimation(LZW& lzw, DisplayObject& object, int32_t& started);
    // Advances layer 0 of every animated object on a shown layer and puts
    // its frame on the layer; 1 while an animated object has an entry.
    int StepAnimations(LZW& lzw, DirtyRectQueue& dirtyRects, int32_t elapsedMs, const platform::Rect& textRect,
                       const TextRefresh& refreshText);
    // The ms until the next StepAnimations (animations) or StepMotions
    // (motions) call can change what an object shows: 0 when one may now,
    // INT32_MAX when none will (compositor/PacedSteps.cpp).
    int32_t MsUntilObjectStep(bool animations, bool motions);
    // Swings the entries of oscillating objects; 1 while one has an entry.
    int StepMotions(DirtyRectQueue& dirtyRects, int32_t elapsedMs, const platform::Rect& textRect,
                    const TextRefresh& refreshText);
    // Takes the frames of the object's run off the layers and drops the
    // run's pictures from the cache.
    void StopObjectAnimation(LZW& lzw, DisplayObject& object, DirtyRectQueue* dirtyRects);
    // One object's frame step on layer; queue takes each changed area.
    void StepObjectFrame(LZW& lzw, DisplayObject& object, const AnimationData& data, int32_t layer,
                         int32_t elapsedMs, const std::function<void(const platform::Rect&)>& queue,
                         const TextRefresh& refreshText);
    // Moves the entry one oscillation step on by the object's type and phase.
    static void SwingEntry(LayerEntry& entry, DisplayObject& object);
    // Takes the frame that layer i of the object's run shows off the screen.
    void RemoveRunFrame(LZW& lzw, DisplayObject& object, int32_t i, DirtyRectQueue* dirtyRects);
    // ==== end of object animations and oscillations ====

    // ==== transitions and screen effects ====
    // The part of the screen a transition redraws: buffer rows [Row, Row +
    // Height) and columns [Column, Column + Width); the incoming picture's
    // pixel for the region's first pixel is at (SourceColumn, SourceRow) of
    // its plane, whose rows are SourceWidth pixels long.
    struct TransitionArea {
        int32_t Column = 0, Row = 0, Width = 0, Height = 0;
        int32_t SourceColumn = 0, SourceRow = 0, SourceWidth = 0;
        bool Empty() const { return Width <= 0 || Height <= 0; }
    };

    // TransitionIds with step routines of their own outside 0..24.
    static constexpr int32_t kZoomTransition = 2000;
    static constexpr int32_t kTileFill = 2001;
    // Whether the id has a step routine that ends it (zoom and tile fill
    // only while their own command runs them).
    bool HasStepRoutine(int32_t id) const;

    // One paced step of the running transition (frameTime is not used): a
    // step that is not yet due sleeps 1 ms and changes nothing.
    void StepTransition(uint32_t frameTime);
    // Sets the area from the incoming picture's position and size and
    // starts the step counter at 0.
    void PrepareTransitionArea();
    // Cancel by a skip mode: the incoming screen is shown and everything the
    // transition held is let go.
    void CancelTransition();
    // The incoming picture's rectangle on screen, clipped to it.
    platform::Rect IncomingRect() const;
    // StateChangeMode from the current object's change flags (0 or 1 each).
    void ComputeChangeMode(int32_t celChanged, int32_t stateChanged);

    // The step routines, one per effect.
    void StepDissolve();
    void StepCrossFade();
    void StepStripes();
    void StepPatternWipe(int pattern);
    void StepLineWipe(int effect);
    void StepMosaic(int target);  // -1 plain, 255 through white, 0 through black
    void StepWave();
    void StepShrinkSwap();
    void StepRippleCos();
    void StepRippleTan();
    void StepWaveFade();
    void StepRotate();
    void StepPageTurn();
    void StepPerspective();
    void StepMagnifySwap();
    // ---- rule wipes, zoom and tile fill (compositor/RuleWipes.cpp,
    // ZoomTransition.cpp, TileFill.cpp) ----
    // Reads rule picture index (TransitionId - 1001 soft, - 10001 hard) of
    // category 'n': 1 when it loaded and holds a byte for every screen
    // pixel, else 0 (the set-up then cuts).
    int LoadRuleImage(LZW& lzw, int32_t index);
    // One step of a soft (a converging band) or hard wipe over the whole
    // screen; the last copies the incoming screen and drops the rule.
    void StepRuleSoft();
    void StepRuleHard();
    // The zoom command's parameters: the fixed points of the two halves
    // (screen points, clamped to the screen) and the scale in thousandths
    // (0 or below taken as 1000).
    void SetUpZoom(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t scale);
    void StepZoomTransition();
    // Paced drivers of the zoom and the tile fill (the frame time is not
    // used): a step that is not yet due sleeps 1 ms.
    void TickZoomTransition(uint32_t frameTime);
    // The tile command's lists: the tile picture (from the cache) laid over
    // the screen in diagonal groups; the number of groups, 0 when the tile
    // or the overlap cannot cover the screen (the set-up then cuts).
    int32_t BuildTileFill(LZW& lzw, int32_t tilePicture, int32_t overlap);
    void StepTileFill(LZW& lzw);
    void TickTileFill(LZW& lzw);
    // A whole-screen snapshot copied into the back buffer.
    void ShowWholeScreen(const CPicture& snapshot);

    PicturePtr RuleImage;
    int32_t ZoomFixed[2][2] = {{0, 0}, {0, 0}};  // (e, d) of each half
    double ZoomReciprocal = 1.0;
    double ZoomDelta = 0.0;
    PicturePtr TilePicture;
    int32_t TilePictureNumber = -1;
    std::vector<ObjectPosition> TilePositions;
    std::vector<int32_t> TileGroups;  // tiles per group, in drawing order
    int32_t TileStepX = 0, TileStepY = 0, TileCount = 0;

    // Timed screen effects.
    void StartFlash();
    void StartShake();
    void StartColourFlash(int32_t n, int32_t duration, uint32_t colour);
    void StartZoomPulse(int32_t n, int32_t duration, int32_t scale);
    // 1 when a step ran, 0 when it was not yet due.
    int StepScreenEffect(uint32_t frameTime);
    void StepZoomPulse();
    // Cancel by a skip mode: offset and mode back to 0, the capture back.
    void CancelScreenEffect();

    // Picture builders; the caller owns the result.
    PicturePtr BuildFramedBox(int32_t width, int32_t height, int32_t cell, const std::vector<PicturePtr>& pieces);
    PicturePtr BuildListStrip(int32_t width, int32_t height, int32_t count, int32_t marked,
                              const CPicture& markedPicture, const CPicture& otherPicture, RectList& rectList);
    PicturePtr BuildNumberPicture(const CPicture& digitStrip, int32_t value);
    // The save image's thumbnail, (W / 5) x (H / 5) pixels.
    void MakeThumbnail();

    int32_t CurrentTransitionId = 0;  // the current object's TransitionId
    int32_t StateChangeMode = -1;
    int32_t TransitionSteps = 0;  // N
    int32_t Pace = 0;             // ms
    uint32_t StartTick = 0;
    uint32_t LastStepTick = 0;
    uint32_t CurrentTick = 0;
    uint32_t ElapsedTicks = 0;
    std::array<uint8_t, 8> UsedRowOffsets{};
    TransitionArea Area;
    int32_t ZoomRunning = 0;
    int32_t TileFillRunning = 0;
    double ZoomFactor = 1.0;
    int32_t ScreenEffectMode = 0;  // 0 none, 1 flash, 2 shake, 3 colour flash, 4 zoom pulse
    int32_t EffectRunning = 0;
    int32_t EffectStep = 0;
    int32_t EffectSteps = 0;
    uint32_t ColourFlashColour = 0;  // red in the low byte
    double ZoomPulseScale = 1.0;
    // ==== end of transitions and screen effects ====

    // ==== clickable-map composition (defined in textwindow/MapComposition.cpp,
    // the lowest library that knows the maps) ====
    // Draws the map at once: its objects, then its buttons in their states.
    void DrawClickableMap(GGClickableMap& map, LZW& lzw, const CTextWin& textWindow, int enabledOnly,
                          int32_t& started);
    // Places the map invisibly to be shown by the next commit; unless the
    // transition is 9999 that commit runs now with it.
    void ShowClickableMap(GGClickableMap& map, LZW& lzw, int32_t& started, const CTextWin& textWindow,
                          const TextOverlay& drawText, int32_t transitionId, int enabledOnly);
    // Marks the map's pictures for removal at the next commit; unless the
    // transition is 9999 that commit runs now with it.
    void HideClickableMap(GGClickableMap& map, LZW& lzw, const TextOverlay& drawText, int32_t transitionId);
    // The pointer is over button selected (-1 none) in state; 0 when nothing
    // had to change.
    int SetClickableMapState(GGClickableMap& map, LZW& lzw, int32_t& started, int32_t selected, int32_t state,
                             int enabledOnly, int autoMode);
    // Button index of the message window's active map was pressed: every
    // button picture goes; the pressed button's value (-1 for index -1).
    int HighlightButton(CTextWin& textWindow, LZW& lzw, int32_t index);
    // Takes the button's object off the layers and leaves it unanimated; 1
    // when it had an entry.
    int TakeButtonObjectOff(GGClickableMap& map, LZW& lzw, DisplayObject& object);
    // ==== end of clickable-map composition ====

    // ==== keyframe animations (compositor/Keyframes.cpp, BlitOpacity.cpp) ====
    // Advances the timeline; a new step redraws the whole back buffer from
    // its poses (no dirty rectangles: the loop shows the whole buffer).
    void DrawKeyframe(int32_t elapsedMs, LZW& lzw);
    // Keyframe i of the group draws the picture with its opacity and mode:
    // mode 0 at 255 exactly as DrawPicture; opacity 0 and modes outside 0..3
    // draw nothing.
    void DrawWithOpacity(const KeyframeGroup& group, CPicture& picture, size_t index);
    // The opacity blitters (mode 0 normal, 1 screen, 2 multiply, 3 the
    // keyframe dodge): clipped to the screen, no grey and no alpha offset.
    void BlitWithOpacity(CPicture& picture, int32_t opacity, int32_t mode);

    KeyframeAnimation Keyframes;
    // ==== end of keyframe animations ====

    // ==== number and gauge pictures (the script's commands 140 to 142) ====
    std::vector<NumberDisplay> NumberDisplays;
    std::vector<NumberDisplay> GaugeDisplays;
    // ==== end of number and gauge pictures ====

private:
    void BuildTables();
    // Transition helpers (compositor/Transitions*.cpp).
    void EndWithoutCopy();
    void EndWithCopy();
    bool WholeScreenSnapshots() const;
    void RevealByMask(const std::array<uint8_t, 8>& mask, bool restartColumnPhase);
    void DrawCaptureBack();
    void CaptureScreen();
    // Calls visit(iterator) for every entry on a shown layer 0 .. LayerCount - 1,
    // in key order; visit returns the iterator to go on from. The grey flag
    // is left as the layer-by-layer walk leaves it.
    template <typename Visit>
    void WalkShownLayers(Visit visit);
    // Erases the owner's entries on other layers than layer; the owner's
    // entry on layer itself, or the end.
    LayerMap::iterator SettleOwnerEntries(int32_t owner, int32_t layer);
    static LayerEntry MakeEntry(int32_t pictureNumber, int32_t x, int32_t y, int32_t layer, int32_t owner,
                                int32_t visible, int32_t pendingAction, int32_t extra);
    // Steps shared by both placements: the dirty flag, then the owner's
    // entry replaced or the entry inserted after the layer's others.
    LayerEntry PlaceBuiltEntry(const LayerEntry& entry);
    // Redraws the redraw rectangle after erasing the entries that match.
    template <typename Match>
    int32_t RemoveAndRedraw(const platform::Rect& redraw, const platform::Rect& fill, Match match);
    void PrepareSnapshot(CPicture& snapshot) const;
    // Object changes (compositor/ObjectChanges.cpp): the owners a layer walk
    // has handled, so that resuming never handles one twice.
    std::vector<uint8_t> WalkHandled;
    bool TakeForWalk(int32_t owner);
    LayerMap::iterator OwnerEntryOn(int32_t owner, int32_t layer);
    LayerMap::iterator ResumeAfterOwner(int32_t owner, int32_t layer);
    LayerMap::iterator ShowOldLook(LZW& lzw, LayerMap::iterator it, DisplayObject& object);
    LayerMap::iterator ShowLeavingLook(LZW& lzw, LayerMap::iterator it, DisplayObject& object);
    void PlaceOldLook(LZW& lzw, DisplayObject& object, int32_t picture, ObjectPosition at, int32_t layer,
                      int32_t pendingAction);

};
