#pragma once
#include <array>
#include <cstdint>
#include <vector>

#include "archives/CPicture.h"
#include "common/CData.h"
#include "common/RandomGenerator.h"
#include "compositor/DCDC.h"
#include "platform/Messages.h"

// The compositor: the 24-bit back buffer (through DCDC) with its layers,
// display objects, transitions and screen effects, and a saved part of the
// engine (through CData).
//
// Back-buffer layout: 3 bytes a pixel (blue, green, red), rows bottom-up
// (screen row y starts at byte (height - 1 - y) x width x 3), each row
// exactly width x 3 bytes.
class LZW;
class CTextWin;
class MainExecutive;
class RectList;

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

    bool TransitionRunning() const { return TransitionActive != 0; }
    bool ScreenEffectRunning() const { return EffectRunning != 0; }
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
    // The cut: the incoming picture over its area; the transition ends.
    void ShowIncoming();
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
    // Rule-picture wipes: entry points of their own part; until it lands no
    // rule picture loads and the wipes are cuts.
    int LoadRuleImage(LZW& lzw, int32_t number);
    void StepRuleSoft();
    void StepRuleHard();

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

    // Stand-ins until the layer map lands (compositor/TransitionsStandIn.cpp).
    void CommitChanges(LZW& lzw, CTextWin& textWin, MainExecutive& engine, int withObjects);
    int MarkAllForRemoval();

    // The ScreenObject's index: the count of the archive-defined display
    // objects (none until they land).
    int32_t ScreenObjectIndex() const { return 0; }

    int32_t CurrentObjectIndex = -1;
    int32_t CurrentTransitionId = 0;  // the current object's TransitionId
    int32_t TransitionActive = 0;
    int32_t StateChangeMode = -1;
    int32_t TransitionStep = 0;   // s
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
    int32_t HiddenLayersOn = 0;
    int32_t GreyMode = -1;
    int32_t ScreenEffectMode = 0;  // 0 none, 1 flash, 2 shake, 3 colour flash, 4 zoom pulse
    int32_t EffectRunning = 0;
    int32_t EffectStep = 0;
    int32_t EffectSteps = 0;
    uint32_t ColourFlashColour = 0;  // red in the low byte
    double ZoomPulseScale = 1.0;
    // ==== end of transitions and screen effects ====

private:
    void BuildTables();
    // Transition helpers (compositor/Transitions*.cpp).
    void EndWithoutCopy();
    void EndWithCopy();
    bool WholeScreenSnapshots() const;
    void RevealByMask(const std::array<uint8_t, 8>& mask, bool restartColumnPhase);
    void DrawCaptureBack();
    void CaptureScreen();
    int wholeScreenChange_ = 0;
};
