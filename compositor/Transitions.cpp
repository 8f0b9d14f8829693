// The transition dispatcher, its area, the cut and the ends of a transition.
#include <algorithm>
#include <cstring>

#include "compositor/CDraw.h"
#include "platform/Platform.h"

// Id 0 counts as well, although its step is just the plain copy; the zoom and tile fill count only
// while their running flags are set.
bool CDraw::HasStepRoutine(int32_t id) const {
    if (id >= 0 && id <= 24) return true;
    if (id >= 1000 && id <= 1999) return true;
    if (id >= 10000 && id <= 11999) return true;
    if (id == kZoomTransition) return ZoomRunning != 0;
    if (id == kTileFill) return TileFillRunning != 0;
    return false;
}

void CDraw::StepTransition(uint32_t frameTime) {
    (void)frameTime;
    uint32_t now = platform::GetTickCount();
    CurrentTick = now;
    ElapsedTicks = now - LastStepTick;
    // A call that comes too early sleeps and leaves LastStepTick alone, so the wait adds up over
    // calls until Pace is reached.
    if (int64_t(ElapsedTicks) < int64_t(Pace)) {
        platform::Sleep(1);
        return;
    }
    int32_t id = CurrentTransitionId;
    // Effects 9 and above read the snapshots at whole-screen offsets.
    bool whole = WholeScreenSnapshots();
    // Without whole-screen snapshots, effects 9 to 24 fall back to CopyIncoming, which shows the
    // new picture and ends the transition in this one step.
    switch (id) {
    case 1: StepDissolve(); break;
    case 2: StepCrossFade(); break;
    case 3: StepStripes(); break;
    case 4: case 5: case 6: case 7: case 8: StepPatternWipe(id - 3); break;
    case 9: case 10: case 11: case 12:
        if (whole) StepLineWipe(id); else CopyIncoming();
        break;
    case 13: case 14: case 15:
        if (whole) StepMosaic(id == 13 ? -1 : id == 14 ? 255 : 0); else CopyIncoming();
        break;
    case 16: whole ? StepWave() : CopyIncoming(); break;
    case 17: whole ? StepShrinkSwap() : CopyIncoming(); break;
    case 18: whole ? StepRippleCos() : CopyIncoming(); break;
    case 19: whole ? StepRippleTan() : CopyIncoming(); break;
    case 20: whole ? StepWaveFade() : CopyIncoming(); break;
    case 21: whole ? StepRotate() : CopyIncoming(); break;
    case 22: whole ? StepPageTurn() : CopyIncoming(); break;
    case 23: whole ? StepPerspective() : CopyIncoming(); break;
    case 24: whole ? StepMagnifySwap() : CopyIncoming(); break;
    default:
        if (id >= 1000 && id <= 1999) StepRuleSoft();
        else if (id >= 10000 && id <= 11999) StepRuleHard();
        else CopyIncoming();  // no step routine would ever end it
        break;
    }
    // Uses the tick read before the drawing, so the time a step takes counts toward the next wait.
    LastStepTick = now;
    ElapsedTicks = 0;
}

// Both snapshots must start at the origin, match the screen size and hold at least three bytes a
// pixel.
bool CDraw::WholeScreenSnapshots() const {
    size_t bytes = size_t(ScreenWidth) * size_t(ScreenHeight) * 3;
    auto whole = [&](const PicturePtr& p) {
        return p && p->X == 0 && p->Y == 0 && p->Width == ScreenWidth && p->Height == ScreenHeight &&
               p->ColourPlane.size() >= bytes;
    };
    return Pixels && whole(IncomingSnapshot) && whole(OutgoingSnapshot);
}

// Clips the incoming picture to the screen for the steps to come. Area is reset first, so each
// early return leaves it in its default state.
void CDraw::PrepareTransitionArea() {
    Area = TransitionArea{};
    TransitionStep = 0;
    SweepSource.Release();
    const CPicture* in = IncomingSnapshot.get();
    if (!in || !Pixels) return;
    IncomingSnapshot->Rect = PictureRect{in->X, in->Y, in->X + in->Width, in->Y + in->Height, {0, 0, 0}};
    if (in->ColourPlane.size() < size_t(in->Width) * size_t(in->Height) * 3) return;
    int32_t left = std::max(0, in->X), right = std::min(ScreenWidth, in->X + in->Width);
    int32_t top = std::max(0, in->Y), bottom = std::min(ScreenHeight, in->Y + in->Height);
    if (left >= right || top >= bottom) return;
    // Plane row j shows screen row Y + Height - 1 - j, buffer row
    // ScreenHeight - Y - Height + j.
    int32_t planeBase = ScreenHeight - in->Y - in->Height;
    Area.Column = left;
    Area.Width = right - left;
    // Buffer rows run bottom up. On a screen 600 high, a picture at Y 500 with height 200 has
    // planeBase -100; bottom clips to 600, so Row is 0, Height 100 and SourceRow 100, which skips
    // the plane rows below the screen.
    Area.Row = ScreenHeight - bottom;
    Area.Height = bottom - top;
    Area.SourceColumn = left - in->X;
    Area.SourceRow = Area.Row - planeBase;
    Area.SourceWidth = in->Width;
}

// The same clipping as in PrepareTransitionArea, but with rows counted from the top.
platform::Rect CDraw::IncomingRect() const {
    const CPicture* in = IncomingSnapshot.get();
    if (!in) return {0, 0, 0, 0};
    return {std::max(0, in->X), std::max(0, in->Y), std::min(ScreenWidth, in->X + in->Width),
            std::min(ScreenHeight, in->Y + in->Height)};
}

// Reads the snapshot unchecked, relying on PrepareTransitionArea having filled Area only after
// checking its plane. Clearing Area afterwards keeps a second call from copying again; the
// transition ends even when nothing was copied.
void CDraw::CopyIncoming() {
    if (!Area.Empty() && Pixels) {
        const uint8_t* in = IncomingSnapshot->ColourPlane.data();
        for (int32_t j = 0; j < Area.Height; ++j) {
            const uint8_t* from =
                in + (size_t(Area.SourceRow + j) * size_t(Area.SourceWidth) + size_t(Area.SourceColumn)) * 3;
            uint8_t* to = Pixels + (size_t(Area.Row + j) * size_t(ScreenWidth) + size_t(Area.Column)) * 3;
            std::memcpy(to, from, size_t(Area.Width) * 3);
        }
    }
    TransitionActive = 0;
    Area = TransitionArea{};
    Clip.Clear();
    SweepSource.Release();
}

// Leaves the screen pixels and Clip as they are, unlike CopyIncoming.
void CDraw::EndWithoutCopy() {
    TransitionActive = 0;
    SweepSource.Release();
    Area = TransitionArea{};
    UsedRowOffsets.fill(0);
}

void CDraw::EndWithCopy() {
    CopyIncoming();
    UsedRowOffsets.fill(0);
}

// Also stops a running zoom or tile fill, so HasStepRoutine no longer accepts their ids.
void CDraw::CancelTransition() {
    CopyIncoming();
    UsedRowOffsets.fill(0);
    ZoomRunning = 0;
    TileFillRunning = 0;
    ZoomFactor = 1.0;
    SetWholeScreenChange(0);
}

void CDraw::ComputeChangeMode(int32_t celChanged, int32_t stateChanged) {
    // 9999 gives -1 for one call whatever the flags say; the next call computes from them again: 1
    // for the cel, 2 for the state, 3 for both.
    StateChangeMode = StateChangeMode == 9999 ? -1 : (celChanged ? 1 : 0) + (stateChanged ? 2 : 0);
}
